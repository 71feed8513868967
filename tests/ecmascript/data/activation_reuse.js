// tests/ecmascript/data/activation_reuse.js
// Every call starts with bindings of its own: nothing of an earlier call (its arguments, variables, names added by eval, deleted parameters) shows in a later one, and what a closure or an arguments object kept of a call stays with it.
function probe(x, y) {
    var local;
    var seen = [typeof x, typeof y, typeof local, typeof leaked, typeof extra];
    if (x === "add")
        eval("var leaked = 1");
    if (x === "delete")
        delete y;
    local = x;
    return seen.join(",");
}
print(probe("add", 1));
print(probe());
print(probe("delete", 2));
print(probe(undefined, undefined));
function keep(v) {
    var twice = v * 2;
    return function () { return v + "/" + twice; };
}
var kept = [keep(1), keep(2), keep(3)];
print(kept[0](), kept[1](), kept[2]());
function args() { return arguments; }
var a1 = args(1, 2), a2 = args("x");
print(a1.length, a1[0], a1[1], a2.length, a2[0], typeof a2[1]);
function alias(p) { var a = arguments; return function () { p = p + 1; return a[0]; }; }
var bump = alias(10);
alias(20);
print(bump(), bump());
function depth(n) { var mine = n; if (n > 0) depth(n - 1); return mine; }
print(depth(5), depth(0));
function counter() { var c = 0; return { up: function () { return ++c; } }; }
var c1 = counter(), c2 = counter();
c1.up(); c1.up();
print(c1.up(), c2.up());
function thrower(n) { var t = n; if (n) throw t; return t; }
try { thrower(7); } catch (e) { print("caught", e, thrower(0)); }
function names() { var r = []; for (var k in this) r.push(k); return typeof arguments; }
print(names(), names());
