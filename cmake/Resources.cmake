# What is compiled into the library, under ":/kestrelon/". See platform/Resources.h.

set(KESTRELON_FONT_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF" CACHE PATH "Folder of the Roboto files")
set(KESTRELON_SYMBOL_DIR "/usr/share/bootstrap-icons/svg" CACHE PATH "Folder of the Bootstrap icons")

set(fonts Light Regular Italic Medium Bold BoldItalic Black)
list(TRANSFORM fonts REPLACE "(.+)" "${KESTRELON_FONT_DIR}/Roboto-\\1.ttf")

# The files that src/ui/painting/Symbols.cpp names.
set(symbols
    arrow-clockwise arrow-counterclockwise bug camera-fill check-circle-fill check-square-fill chevron-down
    chevron-left chevron-right chevron-up circle clock-fill exclamation-triangle-fill file-earmark-text files image
    info-circle info-circle-fill journal-text lightbulb lightning-charge lightning-charge-fill
    question-circle question-square record-circle search square stack star star-fill x-circle-fill x-lg
    x-square-fill)
list(TRANSFORM symbols REPLACE "(.+)" "${KESTRELON_SYMBOL_DIR}/\\1.svg")

file(GLOB images CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*.svg")

# kestrelon_add_resources(target name prefix [ALIAS alias] FILES file...)
# Nothing is compressed, so the files are read in place and cost memory only for the pages in use.
function(kestrelon_add_resources target name prefix)
    cmake_parse_arguments(arg "" ALIAS FILES ${ARGN})
    set(entries "")
    foreach(file IN LISTS arg_FILES)
        cmake_path(GET file FILENAME alias)
        if(arg_ALIAS)
            set(alias "${arg_ALIAS}")
        endif()
        string(APPEND entries "<file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    set(stem "${PROJECT_BINARY_DIR}/generated/${name}")
    file(CONFIGURE OUTPUT "${stem}.qrc" CONTENT "<RCC><qresource prefix=\"${prefix}\">\n${entries}</qresource></RCC>\n")
    add_custom_command(OUTPUT "${stem}.cpp" DEPENDS "${stem}.qrc" ${arg_FILES} VERBATIM
        COMMAND Qt6::rcc --no-compress --format-version 1 --name ${name} --output "${stem}.cpp" "${stem}.qrc")
    set_source_files_properties("${stem}.cpp" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE "${stem}.cpp")
endfunction()

kestrelon_add_resources(kestrelon_platform kestrelon_bundle /kestrelon
    ALIAS engagement.js FILES "${KESTRELON_ENGINE_BUNDLE}")
kestrelon_add_resources(kestrelon_platform kestrelon_fonts /kestrelon/fonts FILES ${fonts})
kestrelon_add_resources(kestrelon_platform kestrelon_images /kestrelon/images FILES ${symbols} ${images})
