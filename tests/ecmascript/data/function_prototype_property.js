// tests/ecmascript/data/function_prototype_property.js
// A function's own "prototype": its place among the function's properties, enumeration, deletion, replacement and construction.
function F() {}
F.foo = 1;
var keys = []; for (var k in F) keys.push(k); print(keys.join(","));
print(F.prototype.constructor === F, new F() instanceof F, delete F.prototype);
function G() {}
var s = []; for (var k2 in G) s.push(k2); G.bar = 2; for (var k3 in G) s.push(k3); print(s.join(","));
function H() {}
H.prototype = { x: 1 };
print(new H().x, H.prototype.constructor === Object);
var made = function () {}; made.a = 1; delete made.length; made.b = 2;
var t = []; for (var k4 in made) t.push(k4); print(t.join(","), typeof made.prototype);
function I() { this.v = 3; } var i = new I(); print(i.v, i.constructor === I, I.prototype.isPrototypeOf(i));
