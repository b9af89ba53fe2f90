# Web pages inside guides. Linking Qt WebEngine costs a host time and memory at every start, so it is a library of
# its own, which uses nothing but the public API.

find_package(Qt6 QUIET OPTIONAL_COMPONENTS WebEngineWidgets)
if(NOT TARGET Qt6::WebEngineWidgets)
    message(STATUS "Qt WebEngine was not found: Kestrelon::EngagementWeb is left out")
    return()
endif()

add_library(kestrelon_web_objects OBJECT "${PROJECT_SOURCE_DIR}/web/KestrelonWeb.cpp")
target_include_directories(kestrelon_web_objects PRIVATE "${PROJECT_SOURCE_DIR}/include")
target_link_libraries(kestrelon_web_objects PUBLIC Qt6::WebEngineWidgets)

kestrelon_add_shared_library(EngagementWeb $<TARGET_OBJECTS:kestrelon_web_objects>)
target_link_libraries(KestrelonEngagementWeb PUBLIC Kestrelon::Engagement PRIVATE Qt6::WebEngineWidgets)
set_target_properties(KestrelonEngagementWeb PROPERTIES INSTALL_RPATH "$ORIGIN")
