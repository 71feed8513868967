// += on strings grows the text in place only when nothing else can see the old text.
var s = "ab";
var t = s;
s += "c";
print("copy kept:", s, t);
var u = "x";
var both = u + (u += "y");
print("operand kept:", both, u);
var v = "p";
var w = (v += "q") + (v += "r");
print("two appends:", w, v);
var o = {text: "o"};
var alias = o.text;
o.text += "k";
print("property:", o.text, alias);
var list = ["l"];
list[0] += "m";
print("element:", list[0]);
function append(x) {
    x += "!";
    return x;
}
var arg = "a";
print("argument:", append(arg), arg);
var g = "g";
function grow() {
    g += "h";
}
function hold(value) {
    grow();
    return value;
}
print("argument held while it grows:", hold(g), g);
var e = "e";
print("eval completion:", eval("e; e += 'f';"), e);
var loop = "";
for (var i = 0; i < 10; i++) loop += i;
print("loop:", loop, eval("var z = ''; for (var k = 0; k < 3; k++) z += k;"));
var big = "";
for (var n = 0; n < 100000; n++) big += "abc";
print("long:", big.length, big.charAt(299999), big.indexOf("cab"));
