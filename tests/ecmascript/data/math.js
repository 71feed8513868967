// Math converts object arguments through valueOf in order, every argument of
// max and min even after a NaN, and passes a throw from a conversion on.
var order = "";
function arg(name, value) { return {valueOf: function () { order += name; return value; }}; }
print(Math.max(arg("a", 1), arg("b", NaN), arg("c", 3)), order);
order = "";
print(Math.pow(arg("b", 2), arg("e", 3)), Math.atan2(arg("y", 0), arg("x", -1)) === Math.PI, order);
print(Math.abs("-5"), Math.floor(" 2.7 "), Math.sqrt(null), Math.abs(true), Math.ceil(undefined), Math.abs(1, "x"));
try {
    Math.min(1, {valueOf: function () { throw "from valueOf"; }});
} catch (e) {
    print("caught", e);
}
print(typeof Math, Math, Math.max.length, Math.random.length, Math.pow.length, Math.round.length);
for (var name in Math) print("enumerable:", name);
print(delete Math.PI, Math.PI);
Math.PI = 3;
print(Math.PI, typeof Math.random(), Math.random() < 1);
