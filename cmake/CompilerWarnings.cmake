# Warnings for the project's own sources, on top of -Wall -Wextra for everything. Test code
# is left out of -Wshadow: GoogleTest's parameter-name macros declare an `info` that every
# generator lambda would shadow.
function(colorgame_warnings target)
  target_compile_options(${target} PRIVATE -Wshadow)
endfunction()
