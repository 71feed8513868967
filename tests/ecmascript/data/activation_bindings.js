// tests/ecmascript/data/activation_bindings.js
// A call's own names: parameters, nested functions and variables of the same names, missing arguments, deletes, and names found again after the activation changed.
function dup(a, a) { return a; }
print(dup(1, 2), dup());
function shadowed(f) { function f() { return "fn"; } return typeof f; }
print(shadowed(1));
function kept(v) { var v; return v; }
print(kept(5), kept());
function declared() { var g; function g() {} return typeof g; }
print(declared());
function twice() { var i = 1; for (var i = 0; i < 3; i++) {} var i; return i; }
print(twice());
function missing(a, b, c) { return [a, b, c].join("|"); }
print(missing(1), missing(1, 2, 3, 4));
function many(a, b, c, d, e, f) {
    var g = a + b, h = c + d, k = e + f, l = g + h + k;
    function m() { return l * 2; }
    return [g, h, k, l, m()].join(",");
}
print(many(1, 2, 3, 4, 5, 6), many(6, 5, 4, 3, 2, 1));
function deleted(b) { eval("var a = 1; var d = 4"); var r = a + d; delete a; return r + ":" + typeof a + ":" + b + d; }
print(deleted(2), deleted(3));
function evalVar(a) { eval("var z = a + 1"); return z + a; }
print(evalVar(1), evalVar(10));
function evalDelete(a) { var b = 2; eval("var c = 3"); delete c; return typeof c + b + a; }
print(evalDelete(1));
function withName(x) { var o = { x: "o" }; with (o) { var r = x; } return r + x; }
print(withName("p"));
function inherited() { return typeof toString + typeof hasOwnProperty + typeof noSuchName; }
print(inherited());
Object.prototype.fromPrototype = "proto";
function prototypeName() { return fromPrototype; }
print(prototypeName());
function ownBeforePrototype(fromPrototype) { return fromPrototype; }
print(ownBeforePrototype("own"), ownBeforePrototype());
delete Object.prototype.fromPrototype;
function outer(a) {
    var b = a * 2;
    function inner(c) { var d = c + 1; return a + b + c + d; }
    return inner(a) + inner(b);
}
print(outer(1), outer(5));
function counter() { var n = 0; return function () { n++; return n; }; }
var c1 = counter(), c2 = counter();
c1(); c1();
print(c1(), c2());
function assigned(a) { a = a + 1; var b; b = a * 2; return a + "," + b; }
print(assigned(1));
function argumentsAfter(a) { var x = a; return arguments.length + x + arguments[0]; }
print(argumentsAfter(2, 3));
function recursive(n) { return n < 1 ? 0 : n + recursive(n - 1); }
print(recursive(50));
