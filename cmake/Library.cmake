# The shared library that hosts link: every folder's objects, with only the public API exported.

set(objects ${KESTRELON_FOLDER_TARGETS})
list(TRANSFORM objects REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>")
set(exports "${PROJECT_SOURCE_DIR}/cmake/Exports.map")

add_library(KestrelonEngagement SHARED ${objects})
add_library(Kestrelon::Engagement ALIAS KestrelonEngagement)
set_target_properties(KestrelonEngagement PROPERTIES
    EXPORT_NAME Engagement VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} LINK_DEPENDS "${exports}")
target_compile_features(KestrelonEngagement PUBLIC cxx_std_20)
target_include_directories(KestrelonEngagement PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>")
target_link_libraries(KestrelonEngagement
    PUBLIC Qt6::Widgets
    PRIVATE Qt6::Network Qt6::Svg Qt6::Multimedia Threads::Threads kestrelon_quickjs kestrelon_cmark)
target_link_options(KestrelonEngagement PRIVATE "LINKER:--version-script=${exports},--no-undefined")
