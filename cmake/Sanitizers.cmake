# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build when asked for.
if(FACILITY_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets need coverage from every library they reach, not only from their own file.
# clang 14 cannot build a routine (a coroutine) with both coverage and the function-type check, so the fuzz
# build leaves that one check out.
if(FACILITY_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()
