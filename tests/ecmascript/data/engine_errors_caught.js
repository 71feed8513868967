// Every error the engine raises reaches catch as its native error object,
// the object itself (not a new instance), named after the kind of error.
var cases = [
    ["member of null", function () { return null.x; }],
    ["member of undefined", function () { var u; return u.x; }],
    ["unknown variable", function () { return noSuchName; }],
    ["call of undefined", function () { var o = {}; o.nothing(); }],
    ["call of a number", function () { var n = 5; n(); }],
    ["new on a number", function () { var n = 5; return new n; }],
    ["instanceof on a number", function () { return 1 instanceof 2; }],
    ["in on a number", function () { return "x" in 5; }],
    ["no primitive value", function () { var o = {toString: null, valueOf: null}; return o + ""; }],
    ["method on the wrong this", function () { return Number.prototype.toString.call("5"); }],
    ["radix out of range", function () { return (5).toString(1); }],
    ["bad parameter list", function () { return Function("a,", "return 1"); }],
    ["text that does not parse", function () { return eval("1 +"); }],
    ["apply with a number", function () { return parseInt.apply(null, 5); }]
];
var first = {};
for (var i = 0; i < cases.length; ++i) {
    try {
        cases[i][1]();
        print(cases[i][0] + ": no error");
    } catch (e) {
        var same = first[e.name] === undefined || first[e.name] === e;
        first[e.name] = e;
        print(cases[i][0] + ":", typeof e, e.name, "|", e.message, "|", same);
    }
}
// A thrown error in a nested call is caught by the outer try, and an error
// caught and thrown on keeps its kind.
function inner() { return undefined.y; }
try {
    try { inner(); } catch (e) { throw e; }
} catch (e) {
    print("rethrown:", e.name);
}
