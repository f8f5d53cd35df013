# The compile and link options every libFuzzer target shares: libFuzzer's coverage instrumentation,
# AddressSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour stops the run (no recovery), so the
# fuzzer keeps the input that caused it as a crash instead of printing a report and going on.
include_guard(GLOBAL)

function(stackrise_fuzz_options target)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
