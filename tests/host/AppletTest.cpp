// The applet exports, driven as a host drives them but without a window.
#include "model/CoreClasses.h"
#include "model/Utilities.h"
#include "support/CapturedOutput.h"
#include "velt/Exports.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// Each event method has a reference among its locals, which moves its parameters in the frame.
constexpr std::string_view recorder = R"(
    using Library.VGX;
    class Log {
        public static void note(String event, int value) {
            Integer number = new Integer(value);
            Stream.out.write(event + number.toString() + " ");
        }
    }
    class Recorder : Applet {
        public Recorder() { if (graphics != null) Stream.out.write("made "); }
        public virtual void init() { Stream.out.write("init "); }
        public virtual void idle() { Stream.out.write("idle "); }
        public virtual void keyDown(int key) { String name = "key"; Log.note(name, 100 / key); }
        public virtual void mouseButtonDown(int button) { String name = "down"; Log.note(name, button); }
        public virtual void mouseButtonUp(int button) { String name = "up"; Log.note(name, button); }
        public virtual void mouseMove(int x, int y) { String name = "move"; Log.note(name, 10 * x + y); }
        public virtual void paint() { Stream.out.write("paint "); }
        public virtual void size(int width, int height) { String name = "size"; Log.note(name, 10 * width + height); }
        public virtual void close() { Stream.out.write("close"); }
    })";

// The names asked of a reader, in order. The readers are free functions without a context
// argument, so their record has to live outside the fixture, whose constructor empties it for the
// next test.
std::vector<std::u16string> requests;

u8* readRecorded(const char16_t* fileName, u32* size)
{
    requests.emplace_back(fileName);
    return readDiskFile(fileName, size);
}

// `readServed` looks here, so a test has to set it before it loads anything through that reader.
std::filesystem::path servedFolder;

/// Serves every document from one folder by its file name alone, wherever the name places it.
u8* readServed(const char16_t* fileName, u32* size)
{
    requests.emplace_back(fileName);
    // The runtime asks for an empty name once it has read the documents it needs. That call is
    // recorded like the others, but there is no file to give for it.
    if (!*fileName)
        return nullptr;
    // `filename()` drops the directories. Without it an absolute name such as `/Log.class` would
    // replace the served folder in the join instead of being looked up inside it.
    const std::u16string file = (servedFolder / std::filesystem::path(fileName).filename()).u16string();
    return readDiskFile(file.c_str(), size);
}

class HostedApplet : public testing::Test {
protected:
    HostedApplet() { requests.clear(); }
    // This also runs after a test that has shut the control down itself, so a second shutdown has
    // to do no harm.
    ~HostedApplet() override { shutdownControl(); }

    // Begins a run of the control and loads the content in it, so a test that calls this needs no
    // `initControl` of its own. A class id of 0 stands for failure, of either step.
    static u32 load(std::string_view content, const std::u16string& fileName = u"applet.velt")
    {
        const auto* bytes = reinterpret_cast<const u8*>(content.data());
        return initControl() ? loadApplet(readRecorded, fileName.c_str(), bytes, content.size()) : 0;
    }

    /// Writes the class documents of the recorder applet into the directory.
    static void compileRecorder(const TemporaryDirectory& directory)
    {
        // A failed assertion leaves only this helper, which is why callers wrap it in
        // `ASSERT_NO_FATAL_FAILURE`. The result is kept until the compiler has been shut down,
        // since an earlier return would leave the runtime in use and the control could not begin.
        ASSERT_TRUE(initCompiler());
        const bool hasCompiled = compileFile(directory.write("applet.velt", recorder).u16string().c_str(),
                                             directory.path().u16string().c_str());
        shutdownCompiler();
        ASSERT_TRUE(hasCompiled);
    }

    HostComponent host{};
};

TEST_F(HostedApplet, GetsEveryEventWithItsArguments)
{
    const u32 classId = load(recorder);
    // A source brings its classes with it, so the reader is called just once, with the empty name
    // that ends the load.
    EXPECT_THAT(requests, ElementsAre(u""));
    bool hasSucceeded = false;
    VSchedulerBase* scheduler = nullptr;
    const std::string output = outputOf([&] {
        scheduler = getScheduler();
        // The chain stops at the first call that fails. The scripts fold their arguments into one
        // number, which shows the order they arrive in: key 4 gives 100 / 4 = 25, the move to 3, 4
        // gives 34 and the size 5, 6 gives 56.
        hasSucceeded = createApplet(classId, &host) && callIdleCtl(scheduler) && callKeyDownCtl(scheduler, 4) &&
                       callMouseButtonDownCtl(scheduler, 1) && callMouseButtonUpCtl(scheduler, 2) &&
                       callMouseMoveCtl(scheduler, 3, 4) && callPaintCtl(scheduler) && callSizeCtl(scheduler, 5, 6) &&
                       onFocusEventCtl(scheduler, 1) == 0;
        // The applet prints `close` during the shutdown, which therefore belongs inside the
        // capture.
        shutdownControl();
    });
    EXPECT_TRUE(hasSucceeded);
    EXPECT_EQ(output, "made init idle key25 down1 up2 move34 paint size56 close");
    // After the shutdown an event is refused both with the current scheduler and with the pointer
    // kept from the ended run. The focus event answers 0 before and after alike.
    EXPECT_FALSE(callPaintCtl(getScheduler()));
    EXPECT_FALSE(callSizeCtl(scheduler, 1, 2));
    EXPECT_EQ(onFocusEventCtl(scheduler, 1), 0u);
}

TEST_F(HostedApplet, RunsNothingAfterAFailedEvent)
{
    ASSERT_TRUE(createApplet(load(recorder), &host));
    std::vector<bool> answers;
    const std::string output = outputOf([&] {
        // Key 0 makes the script divide 100 by 0, which fails the event. The paint that follows
        // still answers true, although it runs nothing. The braces evaluate the two calls from
        // left to right.
        answers = {callKeyDownCtl(getScheduler(), 0), callPaintCtl(getScheduler())};
        shutdownControl();
    });
    EXPECT_THAT(answers, ElementsAre(false, true));
    // The error has to be the last output, so neither `paint ` nor the `close` of the shutdown may
    // come after it.
    EXPECT_THAT(output, EndsWith(runtimeErrors({"BYTECODE ERROR ENCOUNTERED"})));
}

TEST_F(HostedApplet, GetsItsOtherDocumentsFromTheHost)
{
    const TemporaryDirectory directory;
    const std::u16string folder = directory.path().u16string();
    ASSERT_NO_FATAL_FAILURE(compileRecorder(directory));

    ASSERT_TRUE(createApplet(load(contentOf(directory / "Recorder.class"), folder + u"/Recorder.class"), &host));
    // The document is handed over in memory, so only `Log.class`, which it refers to, is asked
    // for. Its folder is taken from the file name given with the load.
    EXPECT_THAT(requests, ElementsAre(folder + u"/Log.class", u""));
    EXPECT_EQ(outputOf([] { callKeyDownCtl(getScheduler(), 50); }), "key2 ");
}

// The reader of a host that reads names off its disk would open the root of the file system for the first.
TEST_F(HostedApplet, AsksForItsOtherDocumentsBesideItsOwn)
{
    const TemporaryDirectory directory;
    ASSERT_NO_FATAL_FAILURE(compileRecorder(directory));
    const std::string document = contentOf(directory / "Recorder.class");
    // Whatever stands before the last slash is kept and only the name behind it changes. A bare
    // name therefore leads to a bare name, and the root stays the root.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Recorder.class", u"Log.class"},
        {u"site/Recorder.class", u"site/Log.class"},
        {u"site/games/Recorder.class", u"site/games/Log.class"},
        {u"/Recorder.class", u"/Log.class"},
    };
    for (const auto& [fileName, asked] : cases) {
        requests.clear();
        servedFolder = directory.path();
        ASSERT_TRUE(initControl());
        EXPECT_NE(
            loadApplet(readServed, fileName.c_str(), reinterpret_cast<const u8*>(document.data()), document.size()),
            0u);
        EXPECT_THAT(requests, ElementsAre(asked, u""));
        outputOf(shutdownControl);

        // A load that fails before every document has been read does not say that it has ended.
        requests.clear();
        // No such folder is ever created, so the request for `Log.class` finds nothing and the
        // load fails halfway.
        servedFolder = directory / "empty";
        ASSERT_TRUE(initControl());
        EXPECT_THAT(outputOf([&, &fileName = fileName] {
                        EXPECT_EQ(loadApplet(readServed, fileName.c_str(), reinterpret_cast<const u8*>(document.data()),
                                             document.size()),
                                  0u);
                    }),
                    EndsWith(runtimeErrors({"UNABLE TO LOAD VELT XML CONTROL"})));
        // Compared with the successful load above, the closing empty name is absent.
        EXPECT_THAT(requests, ElementsAre(asked));
        shutdownControl();
    }
}

TEST_F(HostedApplet, NeedsNoReaderWhenItAsksForNothing)
{
    const TemporaryDirectory directory;
    ASSERT_NO_FATAL_FAILURE(compileRecorder(directory));
    ASSERT_TRUE(initControl());

    const std::string document = contentOf(directory / "Recorder.class");
    const auto loadWithoutReader = [](std::string_view content, const char16_t* fileName) {
        return loadApplet(nullptr, fileName, reinterpret_cast<const u8*>(content.data()), content.size());
    };
    // Starts as 1, so that a 0 afterwards must have come from the call.
    u32 classId = 1;
    EXPECT_EQ(outputOf([&] { classId = loadWithoutReader(recorder, nullptr); }),
              runtimeErrors({"UNRECOGNISED FILENAME EXTENSION"}));
    EXPECT_EQ(classId, 0u);
    // The source refers to no other document, and without a reader the closing call is simply left
    // out.
    EXPECT_TRUE(createApplet(loadWithoutReader(recorder, u"applet.velt"), &host));
    outputOf(shutdownControl);

    // A new run, so that the `Log` class compiled from the source above can't stand in for the
    // document that no reader can supply.
    ASSERT_TRUE(initControl());
    EXPECT_THAT(outputOf([&] { classId = loadWithoutReader(document, u"Recorder.class"); }),
                EndsWith(runtimeErrors({"UNABLE TO LOAD VELT XML CONTROL"})));
    EXPECT_EQ(classId, 0u);
}

// A host that lost its buffer hands a null pointer with the size that the buffer had.
TEST_F(HostedApplet, RefusesDataThatIsNotThere)
{
    ASSERT_TRUE(initControl());
    for (const char16_t* fileName : {u"applet.velt", u"Recorder.class"}) {
        u32 classId = 1;
        // The refusal prints nothing, and it comes before the reader is asked for anything, as the
        // empty record shows below.
        EXPECT_EQ(outputOf([&] { classId = loadApplet(readRecorded, fileName, nullptr, 4096); }), "");
        EXPECT_EQ(classId, 0u);
    }
    EXPECT_TRUE(requests.empty());
    // A null pointer without a size is an empty text.
    EXPECT_THAT(outputOf([] { loadApplet(readRecorded, u"applet.velt", nullptr, 0); }),
                EndsWith(runtimeErrors({"ERROR ENCOUNTERED WHILE COMPILING APPLET SOURCE CHARS"})));
    // The same run of the control must still take a proper source after the refused loads.
    const auto* bytes = reinterpret_cast<const u8*>(recorder.data());
    EXPECT_EQ(outputOf([&] { createApplet(loadApplet(readRecorded, u"applet.velt", bytes, recorder.size()), &host); }),
              "made init ");
    outputOf(shutdownControl);
}

// The host's data are refused as a file would be, and nothing is loaded from them.
TEST_F(HostedApplet, IsNotLoadedFromBytesThatAreNotUtf8)
{
    const TemporaryDirectory directory;
    compileRecorder(directory);
    std::string document = contentOf(directory / "Recorder.class");
    // The byte 0xFF occurs in no valid UTF-8 text. It goes into the first name of the document.
    document.insert(document.find("</name>"), "\xFF");

    std::string source(recorder);
    source.insert(source.find("made"), "\xE9");
    u32 classId = 1;
    std::string output = outputOf([&] { classId = load(source); });
    EXPECT_THAT(output, testing::StartsWith("VELT COMPILATION ERROR: INVALID UTF-8 SEQUENCE ENCOUNTERED\n"
                                            "LINE NUMBER: 10\r\nCHARACTER NUMBER: 69\r\n"));
    EXPECT_THAT(output, EndsWith(runtimeErrors({"ERROR ENCOUNTERED WHILE COMPILING APPLET SOURCE CHARS"})));
    EXPECT_EQ(classId, 0u);

    const std::u16string fileName = (directory / "Recorder.class").u16string();
    const auto* bytes = reinterpret_cast<const u8*>(document.data());
    // Uses the run of the control that `load` began above, which the failed compilation has not
    // ended.
    output = outputOf([&] { classId = loadApplet(readRecorded, fileName.c_str(), bytes, document.size()); });
    EXPECT_EQ(output, runtimeErrors({"INVALID UTF-8 SEQUENCE ENCOUNTERED AT LINE 3, CHARACTER 16",
                                     "UNABLE TO PARSE THE SPECIFIED XML DOCUMENT", "UNABLE TO LOAD VELT XML CONTROL"}));
    EXPECT_EQ(classId, 0u);
    // Both loads fail before the reader is called, so there is not even a closing empty name.
    EXPECT_TRUE(requests.empty());
}

TEST_F(HostedApplet, MustBeAmongTheLoadedClasses)
{
    u32 classId = 1;
    EXPECT_EQ(outputOf([&] { classId = load("class A { }"); }),
              runtimeErrors({"NO APPLET CLASS FOUND WITHIN THE LOADED CLASSES"}));
    EXPECT_EQ(classId, 0u);
}

// The classes of a source that fails to compile are taken back, so none of them is found as the next applet.
TEST_F(HostedApplet, IsNotTakenFromASourceThatFailedToCompile)
{
    u32 classId = 1;
    const std::string output = outputOf([&] {
        // The class is a proper applet but for the call to `missing`, so it would be a candidate
        // if it were kept.
        classId = load("using Library.VGX; class Broken : Applet { public virtual void paint() { missing(); } }");
    });
    EXPECT_THAT(output, EndsWith(runtimeErrors({"ERROR ENCOUNTERED WHILE COMPILING APPLET SOURCE CHARS"})));
    EXPECT_EQ(classId, 0u);

    // In the same run of the control.
    const auto* bytes = reinterpret_cast<const u8*>(recorder.data());
    // The constructor and `init` print here, outside the capture, which leaves only `paint ` for
    // the check below.
    ASSERT_TRUE(createApplet(loadApplet(readRecorded, u"applet.velt", bytes, recorder.size()), &host));
    EXPECT_EQ(outputOf([] { callPaintCtl(getScheduler()); }), "paint ");
}

TEST_F(HostedApplet, IsNotCreatedFromAnUnfitClass)
{
    const u32 shy = load("using Library.VGX; class Shy : Applet { protected Shy() { } }");
    // An id without a class and a class that is no applet get different messages. `Shy` passes
    // both checks and fails only on its protected constructor.
    const std::pair<u32, const char*> cases[] = {
        {coreClasses::IRun, "INVALID APPLET CLASS ID"},
        {shy + 1, "INVALID APPLET CLASS ID"},
        {coreClasses::voidId, "START CLASS IS NOT AN APPLET"},
        {shy, "APPLET DEFAULT CONSTRUCTOR DOES NOT HAVE PUBLIC ACCESS"},
    };
    // The attempts share one run of the control, so each refusal has to leave it fit for the next.
    for (const auto& unfit : cases) {
        bool isCreated = true;
        EXPECT_EQ(outputOf([&] { isCreated = createApplet(unfit.first, &host); }), runtimeErrors({unfit.second}));
        EXPECT_FALSE(isCreated);
    }
}

} // namespace
} // namespace velt::test
