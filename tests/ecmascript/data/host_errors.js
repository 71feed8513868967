// Errors raised while the host's print converts its arguments, caught and uncaught.
var bad = new Object();
bad.toString = function () { throw "from toString"; };
try {
    print("never", bad);
} catch (e) {
    print("caught", e);
}
var bare = new Object();
bare.toString = 1;
bare.valueOf = 2;
try {
    print(bare);
} catch (e) {
    print("caught", e.name);
}
print("still running");
print(bad);
print("not reached");
