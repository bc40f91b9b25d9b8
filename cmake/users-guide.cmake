# The user's guide: each docs/guide.LANGUAGE.md as an HTML page made at build time by cmark
# (Debian's cmark) through packaging/users-guide, with the pictures it shows copied beside it,
# all in ORVANE_GUIDE_DIR (target orvane_guide). ORVANE_GUIDE_FILES lists the pages and
# pictures made there, which the Debian package and the Windows installer install together, so
# that every relative link and picture of a page resolves beside it.
find_program(ORVANE_CMARK cmark REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORVANE_GUIDE_DIR ${CMAKE_BINARY_DIR}/guide)
set(ORVANE_GUIDE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/users-guide)
# On Windows the pages end their lines with CR LF, as the other texts the installer installs.
set(line_ends)
if(WIN32)
    set(line_ends --crlf)
endif()
file(GLOB ORVANE_GUIDE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide.*.md)
set(ORVANE_GUIDE_FILES)
set(pictures)
foreach(source ${ORVANE_GUIDE_SOURCES})
    get_filename_component(name ${source} NAME_WLE)
    set(page ${ORVANE_GUIDE_DIR}/${name}.html)
    add_custom_command(OUTPUT ${page}
        COMMAND Python3::Interpreter ${ORVANE_GUIDE_SCRIPT} ${line_ends} ${ORVANE_CMARK}
            ${source} ${page}
        DEPENDS ${source} ${ORVANE_GUIDE_SCRIPT}
        VERBATIM)
    list(APPEND ORVANE_GUIDE_FILES ${page})
    # The pictures, ![...](NAME.png) beside the page. The page is searched as one string, and
    # the links' brackets are dropped before the names are taken as a list: CMake's lists join
    # what unbalanced brackets enclose.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX MATCHALL "\\]\\([^)/:]+\\.png\\)" links "${text}")
    string(REGEX REPLACE "\\]\\(([^)/:]+\\.png)\\)" "\\1" names "${links}")
    list(APPEND pictures ${names})
endforeach()
list(REMOVE_DUPLICATES pictures)
foreach(picture ${pictures})
    add_custom_command(OUTPUT ${ORVANE_GUIDE_DIR}/${picture}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/${picture}
            ${ORVANE_GUIDE_DIR}/${picture}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/${picture}
        VERBATIM)
    list(APPEND ORVANE_GUIDE_FILES ${ORVANE_GUIDE_DIR}/${picture})
endforeach()
add_custom_target(orvane_guide ALL DEPENDS ${ORVANE_GUIDE_FILES})
