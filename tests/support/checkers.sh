# The outside tools a test script needs, as tests/support/Checkers.h has
# them for the test programs: scripts/deps.sh installs every one, so where
# it has run (CI set to anything but empty, false or 0: the rule of InCi in
# Checkers.h) a missing tool fails the test (exit 1); elsewhere the test is
# skipped (exit 77, CTest's SKIP_RETURN_CODE). Source it, then
#   need_tools TOOL...
# or, for a checker that is no command, test it and call missing_checker NAME.
in_ci() {
    [[ -n "${CI:-}" && "${CI}" != false && "${CI}" != 0 ]]
}

missing_checker() {
    if in_ci; then
        echo "FAILED: $1 is missing, although scripts/deps.sh installs it"
        exit 1
    fi
    echo "SKIP: $1 is not installed"
    exit 77
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing_checker "$tool"
    done
}
