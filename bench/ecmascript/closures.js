// bench/ecmascript/closures.js
// Makes closures over loop state and calls them in a loop.
function makeCounter(step) {
    var count = 0;
    return function () {
        count += step;
        return count;
    };
}
function makeAdder(base) {
    return function (x) { return base + x; };
}
var total = 0;
var counters = [];
for (var k = 0; k < 10; k++)
    counters[k] = makeCounter(k + 1);
for (var i = 0; i < 30000; i++) {
    var add = makeAdder(i);
    total = (total + add(3) + counters[i % 10]()) % 1000003;
}
for (var j = 0; j < 100000; j++)
    total = (total + counters[j % 10]()) % 1000003;
print(total);
