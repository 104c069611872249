# pk_harden(TARGET): what every shipped binary, and every static library
# linked into one, is built with.
# - Stack protection and fortified C library calls; libssp is linked
#   statically, so the binary still imports system DLLs only. Its guard is
#   seeded by StackGuard.cpp.
# - ASLR with a relocation table (high-entropy on x64) and DEP.
# - 32-bit: NO_SEH, since our 32-bit code registers no exception handler
#   (C++ exceptions unwind through DWARF tables there, not through SEH).
# - No build time and no build folder in the file: two builds of one commit
#   in two folders are byte-identical.
function(pk_harden target)
  target_compile_options(${target} PRIVATE
    -fstack-protector-strong
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  target_compile_definitions(${target} PRIVATE _FORTIFY_SOURCE=2)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # Whatever links the library, a test too, links libssp with it.
    target_link_options(${target} INTERFACE -fstack-protector-strong)
    return()
  endif()
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/StackGuard.cpp)
  target_link_libraries(${target} PRIVATE advapi32)
  target_link_options(${target} PRIVATE
    -fstack-protector-strong
    -Wl,--dynamicbase -Wl,--enable-reloc-section -Wl,--nxcompat
    -Wl,--no-insert-timestamp)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(${target} PRIVATE -Wl,--high-entropy-va)
  else()
    target_link_options(${target} PRIVATE -Wl,--no-seh)
  endif()
endfunction()
