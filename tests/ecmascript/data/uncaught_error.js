// An uncaught Error object ends the run with its message.
print("before");
function fail() {
    throw new Error("boom");
}
fail();
print("not reached");
