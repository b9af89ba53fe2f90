# The shared library that hosts link, with only the public API exported, and the package that finds it.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Makes and installs Kestrelon::<name>.
function(kestrelon_add_shared_library name)
    set(target Kestrelon${name})
    set(exports "${PROJECT_SOURCE_DIR}/cmake/Exports.map")
    add_library(${target} SHARED ${ARGN})
    add_library(Kestrelon::${name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${name} VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} LINK_DEPENDS "${exports}")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${exports},--no-undefined")
    install(TARGETS ${target} EXPORT KestrelonEngagementTargets INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
endfunction()

list(TRANSFORM KESTRELON_FOLDER_TARGETS REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
kestrelon_add_shared_library(Engagement ${objects})
target_compile_features(KestrelonEngagement PUBLIC cxx_std_20)
target_include_directories(KestrelonEngagement PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>")
target_link_libraries(KestrelonEngagement
    PUBLIC Qt6::Widgets
    PRIVATE Qt6::Network Qt6::Svg Qt6::Multimedia Threads::Threads kestrelon_quickjs kestrelon_cmark)

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/KestrelonEngagement")
write_basic_package_version_file(KestrelonEngagementConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(DIRECTORY include/kestrelon TYPE INCLUDE)
install(EXPORT KestrelonEngagementTargets NAMESPACE Kestrelon:: DESTINATION "${package_dir}")
install(FILES cmake/KestrelonEngagementConfig.cmake "${PROJECT_BINARY_DIR}/KestrelonEngagementConfigVersion.cmake"
    DESTINATION "${package_dir}")
