// tests/ecmascript/data/builtin_edges.js
// Edges of four built-ins: push past the largest length, the class of RegExp.prototype, an undefined radix, and split at an explicit undefined.
var obj = {};
obj.push = Array.prototype.push;
obj.length = 4294967295;
print("object push:", obj.push("x", "y", "z"), obj.length, obj[4294967295], obj[4294967296], obj[4294967297]);
obj.length = 4294967294;
print("object push to the top:", obj.push("a"), obj[4294967294], obj.length);

var array = [];
array.length = 4294967295;
print("array push of nothing:", array.push());
try {
    array.push("x");
    print("array push: no error");
} catch (e) {
    print("array push:", e.name, array[4294967295], array.length);
}

RegExp.prototype.toString = Object.prototype.toString;
print("RegExp.prototype:", RegExp.prototype.toString(), Object.prototype.toString.call(/a/));
print("exec on the prototype:", RegExp.prototype.exec("abc") != null);

print("radix undefined:", (255).toString(undefined), (255).toString(), (255).toString(16), (0.5).toString(void 0));
try {
    (255).toString(1);
} catch (e) {
    print("radix 1:", e.name);
}

print("split at undefined:", "1undefined2".split(undefined).length, "a,b".split().length, "xundefinedy".split(void 0).join("|"));
