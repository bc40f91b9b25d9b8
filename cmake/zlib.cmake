# zlib, which shell/workbook deflates its workbooks with: Debian's zlib1g-dev on Linux; in the
# mingw-w64 cross build libz-mingw-w64-dev, linked statically into the programs.
if(WIN32)
    set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
