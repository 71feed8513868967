// tests/ecmascript/data/arguments_object.js
// The arguments object wherever a call can reach it: aliasing, extra arguments, names that shadow it, eval, with and enumeration.
function a(x, y) { arguments[0] = 9; return x + "," + arguments.length + "," + arguments[2] + "," + (arguments.callee === a); }
print(a(1, 2, 3));
function b(x) { x = 5; return arguments[0]; }
print(b(1), b());
function c(arguments) { return typeof arguments; }
print(c(1), c("s"), c());
function d() { var arguments; return typeof arguments; }
print(d());
function e() { function arguments() {} return typeof arguments; }
print(e());
function f() { return delete arguments; }
print(f());
function g(p) { return eval("arguments[0] + p"); }
print(g(4));
var ev = eval;
function h(q) { return ev("arguments.length"); }
print(h(1, 2));
function i(p) { var inner = function () { return arguments.length; }; return inner(1, 2, 3) + p; }
print(i(10));
function j(p) { with ({}) { return arguments[0]; } }
print(j(7));
function k() { arguments = 3; return arguments; }
print(k());
function l(a, a) { return arguments[0] + "/" + arguments[1] + "/" + a; }
print(l(1, 2));
function m(x) { var s = ""; for (var n in arguments) s += n; return s; }
print(m(1, 2, 3));
function n2(x) { try { throw 1; } catch (arguments) { return arguments; } }
print(n2());
function outer(p) { return function () { return eval("typeof arguments + arguments.length"); }; }
print(outer(1)(2, 3));
function keep(p) { var a = arguments; return function () { a[0] = "changed"; return p; }; }
print(keep("first")());
function late(x, y) { var f = function () { return x; }; x = "set"; return arguments[0] + f() + arguments.length; }
print(late("given"));
