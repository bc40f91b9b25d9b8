# Hardening flags for every target, as Debian builds its packages (dpkg-buildflags with
# hardening=+all): the stack protector, fortified C library calls, position-independent
# executables and a read-only GOT bound at start (RELRO, BIND_NOW); with mingw-w64, address
# space randomisation (with 64-bit entropy in a 64-bit build), no-execute data and the stack
# protector. The stack
# protector, PIE and the link flags are used where the compiler or linker accepts them.
# ORVANE_HARDENING=OFF leaves them all out.
# Included before the first target.
option(ORVANE_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT ORVANE_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Adds each compile flag that the compiler accepts.
function(orvane_harden_compile)
    foreach(flag ${ARGN})
        string(MAKE_C_IDENTIFIER "ORVANE_CXX_HAS${flag}" result)
        check_cxx_compiler_flag(${flag} ${result})
        if(${result})
            add_compile_options(${flag})
        endif()
    endforeach()
endfunction()

# Adds each link flag that the linker accepts.
function(orvane_harden_link)
    foreach(flag ${ARGN})
        string(MAKE_C_IDENTIFIER "ORVANE_LD_HAS${flag}" result)
        check_linker_flag(CXX ${flag} ${result})
        if(${result})
            add_link_options(${flag})
        endif()
    endforeach()
endfunction()

# Format strings that are no literals are errors; the stack protector, on every platform.
add_compile_options(-Wformat -Werror=format-security)
orvane_harden_compile(-fstack-protector-strong)

# Fortified calls (checked copies into buffers of known size): glibc and mingw-w64 provide them
# only in optimised code. A sanitizer build does without: the sanitizers check these calls
# themselves, and the fortified variants would hide the accesses from them. Flags that already
# set _FORTIFY_SOURCE are kept.
if(NOT ORVANE_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=|_FORTIFY_SOURCE")
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Position-independent executables (the static libraries too, since they end up in them;
    # -fPIC where a target asks for it comes later and wins), RELRO and BIND_NOW.
    orvane_harden_compile(-fPIE)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
    orvane_harden_link(-Wl,-z,relro -Wl,-z,now)
elseif(MINGW)
    # Relocatable images at a random base, and data pages that never execute; a 64-bit image's
    # base of high entropy, and a 32-bit one that may use 4 GiB of addresses on 64-bit Windows.
    # The stack protector's and the fortified calls' run-time is libssp, which the compiler
    # driver links when it sees the flag.
    orvane_harden_link(-Wl,--dynamicbase -Wl,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        orvane_harden_link(-Wl,--high-entropy-va)
    else()
        orvane_harden_link(-Wl,--large-address-aware)
    endif()
    if(ORVANE_CXX_HAS_fstack_protector_strong)
        add_link_options(-fstack-protector-strong)
    endif()
endif()
