// Endless recursion ends in an error, not in memory growing without end:
// caught, the script goes on; uncaught, it ends the run.
function down(n) {
    return down(n + 1);
}
try {
    down(0);
} catch (e) {
    print("caught", e.name, e.message);
}
function Nest() {
    return new Nest();
}
new Nest();
print("not reached");
