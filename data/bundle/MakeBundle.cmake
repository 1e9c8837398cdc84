# Writes a bundle: a header with VERSION and MIN_SOFTWARE_VERSION_REQUIRED,
# then one section per input file, named after the file.
#   cmake -DVERSION=1.010 -DMIN_SOFTWARE=1.100 -DOUTPUT=<file> -DSECTIONS=<a|b|...> -P MakeBundle.cmake
foreach(required VERSION MIN_SOFTWARE OUTPUT SECTIONS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "MakeBundle.cmake needs -D${required}=...")
  endif()
endforeach()

string(REPLACE "|" ";" section_files "${SECTIONS}")
set(bundle "...\nVERSION = ${VERSION}\nMIN_SOFTWARE_VERSION_REQUIRED = ${MIN_SOFTWARE}\n...\n")
foreach(section_file ${section_files})
  get_filename_component(section_name "${section_file}" NAME)
  file(READ "${section_file}" content)
  if(NOT content MATCHES "\n$")
    string(APPEND content "\n")
  endif()
  string(APPEND bundle "////// ${section_name} //////\n" "${content}" [=[\\\ END FILE \\\]=] "\n")
endforeach()

# Written under another name first, so a failed run never leaves half a bundle.
file(WRITE "${OUTPUT}.partial" "${bundle}")
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
