# Configures the throwaway parent project of this folder around the game at QV_ROOT and builds
# what needs the generated tables. Run by CTest (qv.embeds).
file(REMOVE_RECURSE ${WORK_DIR})
set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK_DIR} -DQV_ROOT=${QV_ROOT}
                        -DCMAKE_CXX_COMPILER=${CXX} ${launcher} -DQV_BENCH=OFF
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the parent project does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target embedder -j 2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the parent project does not build against the generated tables")
endif()
if(NOT EXISTS ${WORK_DIR}/qv/generated/tables/Config_Db.h)
  message(FATAL_ERROR "the tables were not generated in the embedded build folder")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
