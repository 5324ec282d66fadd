/*
 * Records a switch's default jump once; a second attempt reports an error and keeps the first
 * jump.
 */
#include "model/VSwitchMap.h"

#include "velt/Diagnostics.h"

namespace velt {

bool VSwitchMapBase::setDefaultJump(u32 jump)
{
    if (defaultJump_)
        return runtimeError(
            u"DEFAULT JUMP HAS BEEN PREVIOUSLY SET, ONLY ONE DEFAULT IS ALLOWED WITHIN A SWITCH STATEMENT");
    defaultJump_ = jump;
    return true;
}

} // namespace velt
