// Host function arguments are converted left to right, as they are
// evaluated: each toString runs after those of the arguments before it.
var order = "";
function traced(name) {
    return {
        toString: function () {
            order += name;
            return name;
        }
    };
}
print(traced("a"), traced("b"), 3, traced("c"));
print(order);

// A conversion sees what the conversions before it changed.
var state = "old";
var first = { toString: function () { state = "new"; return "first"; } };
var second = { toString: function () { return state; } };
print(first, second);
state = "old";
print(second, first);

// A conversion that throws stops the ones after it.
order = "";
var bad = { toString: function () { throw "bad"; } };
try {
    print(traced("x"), bad, traced("y"));
} catch (e) {
    print("caught", e, "after", order);
}
