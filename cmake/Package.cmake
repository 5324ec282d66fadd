# What an installed tree offers to hosts and native libraries, through find_package(Velt). No file in that tree knows
# where it lies, so it can be moved.
include(CMakePackageConfigHelpers)

set_target_properties(VeltRuntime PROPERTIES EXPORT_NAME Runtime)
set_target_properties(velt_base PROPERTIES EXPORT_NAME Base)
install(TARGETS VeltRuntime velt_base EXPORT Velt DESTINATION lib)
install(DIRECTORY include/velt DESTINATION include)

install(EXPORT Velt NAMESPACE Velt:: FILE VeltConfig.cmake DESTINATION lib/cmake/Velt)
write_basic_package_version_file(VeltConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VeltConfigVersion.cmake DESTINATION lib/cmake/Velt)
