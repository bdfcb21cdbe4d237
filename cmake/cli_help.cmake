# The comparer's help text (cli/help.txt) is the one source of both its --help and its man
# page, so the two cannot drift. Lines beginning "@pdf " belong to builds with the PDF report
# (the man page is that of the Linux package, which has it); "@nopdf " lines to the others.

# The help text as a C++ definition of cotejo::cli::kHelpSource; the filtering by build
# happens in the program.
function(cotejo_help_to_cpp input output)
  file(READ ${input} text)
  string(FIND "${text}" ")cotejohelp\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${input} holds the raw-string delimiter")
  endif()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Made from cli/help.txt by cmake/cli_help.cmake; edit that file instead.
namespace cotejo::cli {
extern const char* const kHelpSource;
const char* const kHelpSource = R\"cotejohelp(@text@)cotejohelp\";
} // namespace cotejo::cli
" @ONLY)
endfunction()

# roff for one line of text: backslashes and hyphens escaped, no line taken for a request.
function(_cotejo_roff_line line out)
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# The man page: the template with @HELP_SECTIONS@ replaced by the help text. A line at the
# left margin that ends in ":" after a blank line is a section heading; other lines at the
# margin are filled text; indented lines are kept as they stand.
function(cotejo_help_to_man input template output)
  file(READ ${input} text)
  set(roff "")
  set(mode none) # none, text, pre
  set(previous_blank TRUE)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    if(line MATCHES "^@nopdf ")
      continue()
    endif()
    string(REGEX REPLACE "^@pdf " "" line "${line}")

    if(line STREQUAL "")
      if(mode STREQUAL "pre")
        string(APPEND roff ".fi\n")
      endif()
      set(mode none)
      set(previous_blank TRUE)
      continue()
    endif()
    if(previous_blank AND line MATCHES "^[^ ].*:$")
      string(REGEX REPLACE ":$" "" heading "${line}")
      if(heading STREQUAL "Usage")
        set(heading "Synopsis")
      endif()
      string(TOUPPER "${heading}" heading)
      _cotejo_roff_line("${heading}" heading)
      string(APPEND roff ".SH \"${heading}\"\n")
      set(mode none)
      set(previous_blank FALSE)
      continue()
    endif()
    set(previous_blank FALSE)
    _cotejo_roff_line("${line}" escaped)
    if(line MATCHES "^ ")
      if(NOT mode STREQUAL "pre")
        if(mode STREQUAL "text")
          string(APPEND roff ".PP\n")
        endif()
        string(APPEND roff ".nf\n")
        set(mode pre)
      endif()
    else()
      if(mode STREQUAL "pre")
        string(APPEND roff ".fi\n")
        set(mode none)
      endif()
      if(mode STREQUAL "none")
        string(APPEND roff ".PP\n")
      endif()
      set(mode text)
    endif()
    string(APPEND roff "${escaped}\n")
  endwhile()
  if(mode STREQUAL "pre")
    string(APPEND roff ".fi\n")
  endif()
  set(HELP_SECTIONS "${roff}")
  configure_file(${template} ${output} @ONLY)
endfunction()
