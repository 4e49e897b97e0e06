# Publishes the T-SQL checker once for every build folder of a checkout (cmake -P, from the
# build's tsql-check target). Publishing takes seconds and, the first time, the parser's package
# from the NuGet registry, so the checker is published again only when its sources (this script
# included) change: a stamp beside it holds their hash.
#
#   cmake -DDOTNET=dotnet -DPROJECT=.../TsqlCheck.csproj -DOUTPUT=<folder> -P Publish.cmake
#
# Publishing goes into OUTPUT.new and replaces OUTPUT only when it succeeded, under a lock, so
# that two builds at once neither publish twice nor run a half-published checker.
cmake_minimum_required(VERSION 3.25)
foreach(var DOTNET PROJECT OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "Publish.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(source_dir "${PROJECT}" DIRECTORY)
file(GLOB sources "${source_dir}/*.cs" "${source_dir}/*.csproj" "${source_dir}/*.cmake")
list(SORT sources)
set(hash_input "")
foreach(source IN LISTS sources)
  file(SHA256 "${source}" source_hash)
  string(APPEND hash_input "${source} ${source_hash}\n")
endforeach()
string(SHA256 hash "${hash_input}")

set(stamp "${OUTPUT}/published-from")
function(up_to_date result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS "${stamp}" AND EXISTS "${OUTPUT}/tsql-check.dll")
    file(READ "${stamp}" published)
    if(published STREQUAL hash)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

up_to_date(current)
if(current)
  return()
endif()

get_filename_component(parent "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
file(LOCK "${OUTPUT}.lock" GUARD PROCESS TIMEOUT 900)
up_to_date(current)
if(current)
  return()
endif()

message(STATUS "Publishing the T-SQL checker to ${OUTPUT}")
set(ENV{DOTNET_NOLOGO} 1)
set(ENV{DOTNET_CLI_TELEMETRY_OPTOUT} 1)
file(REMOVE_RECURSE "${OUTPUT}.new")
execute_process(
  COMMAND "${DOTNET}" publish "${PROJECT}" -c Release --nologo -v quiet
          --artifacts-path "${OUTPUT}.obj" -o "${OUTPUT}.new"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Publishing the T-SQL checker failed (dotnet publish ${PROJECT}); "
                      "its package comes from the NuGet registry")
endif()
file(WRITE "${OUTPUT}.new/published-from" "${hash}")
file(REMOVE_RECURSE "${OUTPUT}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
