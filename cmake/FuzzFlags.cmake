# The fuzz build's compile and link flags: everything is instrumented for coverage (the fuzz
# targets add the libFuzzer main), and undefined behaviour stops a target by itself,
# whatever sanitizer options the environment holds. Included by the top CMakeLists.txt and
# by the scratch projects that test scripts/test-extra.sh's fuzz stage.
add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
