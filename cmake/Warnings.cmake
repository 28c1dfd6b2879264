# fenn_warnings(target): the warning set every target of ours builds with.
function(fenn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(FENN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
