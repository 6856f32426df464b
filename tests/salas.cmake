# Checks the order of the rooms: a file of a room includes only headers of its own room and of the
# rooms listed before it (SALAS, ground first, as the build lists them). So core/ includes nothing
# outside core/, and no two rooms include each other.
#
#   cmake -DFONTES=<source folder> -DSALAS=core,controls,... -P salas.cmake
#   cmake -DFONTES=... -DSALAS=... -DPLANTAR=<scratch folder> -P salas.cmake
#
# With PLANTAR the rooms are copied into the scratch folder, core/unDatas.cpp there gets an include
# of the main window's header, and the copy is checked: the check must then name that include.
cmake_minimum_required(VERSION 3.25)

if(NOT FONTES OR NOT SALAS)
  message(FATAL_ERROR "salas.cmake: FONTES and SALAS are required")
endif()
string(REPLACE "," ";" SALAS "${SALAS}")

set(_raiz "${FONTES}")
if(PLANTAR)
  file(REMOVE_RECURSE "${PLANTAR}")
  foreach(sala IN LISTS SALAS)
    file(COPY "${FONTES}/${sala}" DESTINATION "${PLANTAR}")
  endforeach()
  file(APPEND "${PLANTAR}/core/unDatas.cpp" "\n#include \"uPrincipal.h\"\n")
  set(_raiz "${PLANTAR}")
endif()

# The room of every header, by its bare name (includes name headers without a folder).
set(_indice 0)
foreach(sala IN LISTS SALAS)
  file(GLOB _cabecalhos RELATIVE "${_raiz}/${sala}" "${_raiz}/${sala}/*.h")
  foreach(cabecalho IN LISTS _cabecalhos)
    if(DEFINED _sala_de_${cabecalho})
      message(SEND_ERROR "${cabecalho} is in two rooms: ${_sala_de_${cabecalho}} and ${sala}")
    endif()
    set(_sala_de_${cabecalho} "${sala}")
    set(_posicao_de_${cabecalho} ${_indice})
  endforeach()
  math(EXPR _indice "${_indice} + 1")
endforeach()

set(_erros 0)
set(_indice 0)
foreach(sala IN LISTS SALAS)
  file(GLOB _arquivos RELATIVE "${_raiz}" "${_raiz}/${sala}/*.h" "${_raiz}/${sala}/*.cpp")
  foreach(arquivo IN LISTS _arquivos)
    file(STRINGS "${_raiz}/${arquivo}" _linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(linha IN LISTS _linhas)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" _incluido "${linha}")
      get_filename_component(_nome "${_incluido}" NAME)
      if(DEFINED _posicao_de_${_nome} AND _posicao_de_${_nome} GREATER _indice)
        message(SEND_ERROR "${arquivo} includes ${_sala_de_${_nome}}/${_nome}: room ${sala} comes before ${_sala_de_${_nome}}")
        math(EXPR _erros "${_erros} + 1")
      endif()
    endforeach()
  endforeach()
  math(EXPR _indice "${_indice} + 1")
endforeach()

if(_erros GREATER 0)
  message(FATAL_ERROR "${_erros} include(s) against the order of the rooms: ${SALAS}")
endif()
list(JOIN SALAS " < " _ordem)
message(STATUS "Rooms in order: ${_ordem}")
