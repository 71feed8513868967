// The Function constructor and Function.prototype methods.
var add = new Function("a, b", "return a+b");
print(add(2, 3), add.length, typeof add);
print(add);
var sum3 = Function("a", "b", "c", "return a + b + c");
print(sum3(1, 2, 3), sum3.length);
var spaced = new Function("x y", "return xy");
print(spaced(7));
var none = new Function();
print(none(), none.length);
var body = new Function("var v = 10; function g(n) { return n + v; } return g(1)");
print(body());
var glob = 1;
var scoped = new Function("return glob");
print(scoped());
try {
    new Function("a,", "");
} catch (e) {
    print("bad list", e);
}
try {
    new Function("1a", "");
} catch (e) {
    print("bad name", e);
}
try {
    new Function("return (");
} catch (e) {
    print("bad body", e.name);
}
function f(a, b) {
    return this.tag + ":" + a + "," + b;
}
var target = new Object();
target.tag = "T";
print(f.call(target, 1, 2), f.apply(target, makeArgs()), f.apply(target));
tag = "G";
print(f.call(), f.call(null, 3), f.apply(undefined, makeArgs()), f.apply(null, makeArgs()));
function makeArgs() {
    var list = new Object();
    list[0] = "x";
    list[1] = "y";
    list.length = 2;
    return list;
}
try {
    f.apply(target, 5);
} catch (e) {
    print("apply", e);
}
print(f.toString === Function.prototype.toString, Function.prototype(), parseInt.toString());
print(f);
