// Array methods at their edges: holes, generic this, arguments objects and the decisions on missing arguments.
function show(label, value) {
    if (value && typeof value == "object" && "length" in value) {
        var parts = [];
        for (var i = 0; i < value.length; i++)
            parts[parts.length] = i in value ? "" + value[i] : "_";
        print(label, "[" + parts.join(",") + "]", value.length);
    } else {
        print(label, value);
    }
}
show("join default", [1, 2, 3].join());
show("join undefined", [1, 2].join(undefined));
show("join null/undefined elements", [1, null, undefined, 2].join("-"));
show("join empty", [].join("x"));
show("join holes", [1, , 3].join("+"));
show("toString nested", [1, [2, [3]]].toString());
show("toString calls element toString", [{toString: function () { return "T"; }}, 1].toString());
show("toLocaleString", [1, {}, {toLocaleString: function () { return "L"; }}].toLocaleString());
try {
    [{toLocaleString: 5}].toLocaleString();
} catch (e) {
    show("toLocaleString not a function", e.name);
}
show("concat", [1, 2].concat([3], [4, 5]));
show("concat keeps holes", [1, , 3].concat([4]));
show("concat non-array", [1].concat(2, "x", {length: 1}).length);
show("pop", [1, 2, 3].pop());
show("pop empty", [].pop());
show("push", [1].push(2, 3));
show("reverse holes", [1, , 3].reverse());
show("reverse even", [1, 2, 3, 4].reverse());
show("shift", [1, 2, 3].shift());
show("shift empty", [].shift());
var s = [, 2, 3];
show("shift hole first", s.shift());
show("after shift", s);
var u = [1, 2];
show("unshift", u.unshift(0));
show("after unshift", u);
show("unshift nothing", [1, 2].unshift());
show("slice", [1, 2, 3, 4, 5].slice(1, -1));
show("slice all", [1, 2, 3].slice());
show("slice -10", [1, 2, 3].slice(-10));
show("slice NaN Infinity", [1, 2, 3].slice(NaN, Infinity));
show("slice holes", [1, , 3, , 5].slice(1, 4));
show("slice reversed", [1, 2, 3].slice(2, 1));
var sp = [1, 2, 3, 4, 5];
show("splice", sp.splice(1, 2, "a", "b", "c"));
show("after splice", sp);
show("splice start only", [1, 2, 3].splice(1));
var sp2 = [1, 2, 3, 4, 5];
show("splice to Infinity", sp2.splice(1, Infinity));
show("after splice to Infinity", sp2);
var sp3 = [1, , 3];
show("splice hole", sp3.splice(0, 2, "x"));
show("after splice hole", sp3);
var sp4 = [1, 2, 3];
show("splice negative start", sp4.splice(-1, 1, "y", "z"));
show("after negative start", sp4);
// A generic this: an object with a length, and the arguments object.
var o = {length: 2, 0: "x", 1: "y"};
show("generic join", Array.prototype.join.call(o, "+"));
show("generic push", Array.prototype.push.call(o, "z"));
show("generic after push", o.length + " " + o[2]);
show("generic pop", Array.prototype.pop.call(o));
show("generic reverse", Array.prototype.reverse.call({length: 3, 0: "a", 2: "c"}));
show("generic slice", Array.prototype.slice.call({length: 3, 1: "b"}, 0));
show("generic on no length", Array.prototype.push.call({}, "first"));
function args() {
    return arguments;
}
var a = args(1, 2, 3);
show("arguments class", Object.prototype.toString.call(a));
show("arguments proto", a.constructor === Object);
show("arguments slice", Array.prototype.slice.call(a, 1));
show("arguments join", Array.prototype.join.call(a, "-"));
function aliased(x, y) {
    arguments[0] = "changed";
    arguments[5] = "far";
    return x + " " + arguments.length + " " + Array.prototype.join.call(arguments, ",");
}
show("arguments aliased", aliased(1, 2));
show("array of arrays", [[1, 2], [3]].length);
