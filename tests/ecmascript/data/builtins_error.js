// Error objects and the native error objects the engine throws.
var e = new Error("boom");
print(e.message, e.name, e.toString(), e instanceof Error);
var f = Error();
print(f.message === "", f.toString(), typeof f);
print(Error.prototype.name, Error.prototype.message === "", Error.prototype.toString());
print(typeof SyntaxError, typeof TypeError, typeof RangeError);
try {
    eval("(");
} catch (x) {
    print("caught", x.name, typeof x, x.toString());
}
try {
    null.x;
} catch (x) {
    print("null member", x);
}
var bare = {toString: 5, valueOf: 6};
try {
    "" + bare;
} catch (x) {
    print("no primitive:", x.name);
}
try {
    throw new Error("thrown");
} catch (x) {
    print("caught", x.message);
}
