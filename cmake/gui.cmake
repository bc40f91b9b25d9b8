# The two window programs on Qt 6 Widgets, built on the core. Included when ORVANE_WITH_GUI
# is on.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(orvane_gui STATIC
    shell/window_program.h
    shell/window_program.cpp
    shell/error_report.cpp
    shell/gauge.h
    shell/gauge.cpp
    shell/dialogs.h
    shell/dialogs.cpp
    shell/about_box.h
    shell/about_box.cpp
    shell/main_window.h
    shell/main_window.cpp
    shell/source_drop.h
    shell/source_drop.cpp
    shell/window_main.cpp
)
set_target_properties(orvane_gui PROPERTIES AUTOMOC ON)
target_link_libraries(orvane_gui PUBLIC orvane_core Qt6::Widgets)

foreach(program orvane800 orvane803)
    add_executable(${program} apps/${program}/main.cpp apps/${program}/${program}.qrc)
    set_target_properties(${program} PROPERTIES AUTORCC ON)
    target_link_libraries(${program} PRIVATE orvane_gui)
endforeach()

# Draws the programs' pictures; built only on request, the pictures are kept in apps/.
add_executable(draw_picture EXCLUDE_FROM_ALL tools/draw_picture.cpp)
target_link_libraries(draw_picture PRIVATE Qt6::Gui)
