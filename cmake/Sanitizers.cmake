# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build when asked for.
if(FACILITY_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets need coverage from every library they reach, not only from their own file.
if(FACILITY_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
