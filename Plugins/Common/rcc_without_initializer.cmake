# Runs rcc and drops the static initializer from its output, so that the resources are registered
# only when the code asks for it (see devicebarresources.cpp).
execute_process(COMMAND ${RCC} -name ${NAME} ${QRC}
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE code RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "rcc failed on ${QRC}")
endif()
string(FIND "${code}" "namespace {\n   struct initializer" initializer_at)
if(initializer_at GREATER -1)
    string(SUBSTRING "${code}" 0 ${initializer_at} code)
endif()
file(WRITE ${OUT} "${code}")
