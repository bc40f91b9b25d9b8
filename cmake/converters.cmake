# The file types' converters: each folder of ORVANE_CONVERTER_FOLDERS is one library,
# orvane_FOLDER, of the sources in it, which uses common/ only. ORVANE_CONVERTER_LIBRARIES lists
# them for the programs and tests that link every type.
set(ORVANE_CONVERTER_LIBRARIES)
foreach(folder IN LISTS ORVANE_CONVERTER_FOLDERS)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
        ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    add_library(orvane_${folder} STATIC ${sources})
    target_link_libraries(orvane_${folder} PUBLIC orvane_common)
    list(APPEND ORVANE_CONVERTER_LIBRARIES orvane_${folder})
endforeach()
