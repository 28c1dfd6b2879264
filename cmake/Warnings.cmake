# fenn_warnings(target): the warning set every target of ours builds with.
function(fenn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(FENN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 (Debian 12's compiler) optimising reports -Wrestrict falsely wherever a literal is
  # prepended to a temporary std::string ("'" + path + "'"): GCC bug 105329.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
endfunction()
