// eval: results, scope, this, declarations and errors.
print(eval(), eval(42), typeof eval(new Object()));
var obj = new Object();
print(eval(obj) === obj);
print(eval("1; 2"), eval("if (false) 1"), eval("var q = 3"), q);
print(eval("'a' + 'b'"), eval("x = 5; x * 2"), x);
function inner() {
    eval("var local = 1");
    return typeof local + " " + local;
}
print(inner(), typeof local);
var kept = "old";
eval("var kept");
print(kept);
function usesThis() {
    return eval("this");
}
var holder = new Object();
holder.m = usesThis;
print(holder.m() === holder, usesThis() === this);
eval("function declared() { return 'declared ' + arguments.length; }");
print(declared(1, 2));
print(eval("var f = function (a) { return a * 3; }; f(4)"));
try {
    eval("throw 5");
} catch (e) {
    print("caught", e);
}
try {
    eval("(");
} catch (e) {
    print("syntax", e.name);
}
print(eval("eval('1 + 1')"));
for (var i = 0; i < 3; i++) eval("var step" + i + " = " + i);
print(step0, step1, step2);
function shadow() {
    var kept = "local";
    eval("kept = kept + ' changed'");
    return kept;
}
print(shadow(), kept);
