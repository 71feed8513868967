// Array sort: text order, comparison functions, undefined values and holes, bad comparators.
print([3, 1, 2].sort().join());
print([10, 9, 1].sort().join());
print(["b", "a", "B"].sort().join());
print(escape(["\xe9", "z", "e"].sort().join()));
var withHoles = [3, undefined, 1, , 2];
withHoles.sort();
print(withHoles.length, withHoles.join(), 3 in withHoles, 4 in withHoles);
print([].sort().length, [5].sort().join());
print([5, 25, 100, 1].sort(function (a, b) { return a - b; }).join());
print([5, 25, 100, 1].sort(function (a, b) { return b - a; }).join());
print([3, 1, 2].sort(function (a, b) { return a > b; }).join());
// A stable sort: equal keys keep their order.
var people = [];
for (var i = 0; i < 20; i++) people[i] = {age: i % 3, id: i};
people.sort(function (a, b) { return a.age - b.age; });
var ids = [];
for (var j = 0; j < people.length; j++) ids[j] = people[j].age + ":" + people[j].id;
print(ids.join(" "));
// Objects compare by their text.
print([{toString: function () { return "b"; }}, "a", {toString: function () { return "c"; }}].sort().join());
// An inconsistent comparator ends and keeps every element.
var random = [];
for (var k = 0; k < 50; k++) random[k] = k;
var calls = 0;
random.sort(function () { calls++; return calls % 3 - 1; });
var seen = random.slice().sort(function (a, b) { return a - b; });
print(random.length, seen.join() == "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49");
var bad = [1, "x", {}, null];
for (var b = 0; b < bad.length; b++) {
    try {
        [2, 1].sort(bad[b]);
        print("accepted", bad[b]);
    } catch (e) {
        print("" + bad[b], e.name);
    }
}
try {
    [2, 1, 3].sort(function () { throw "stop"; });
} catch (e) {
    print("thrown from comparator:", e);
}
var generic = {length: 3, 0: "c", 1: "a", 2: "b"};
Array.prototype.sort.call(generic);
print(generic[0], generic[1], generic[2]);
var sortedThis = [2, 1];
print(sortedThis.sort() === sortedThis);
var nums = [];
for (var n = 0; n < 1000; n++) nums[n] = (n * 7919) % 1009;
nums.sort(function (a, b) { return a - b; });
var ok = true;
for (var m = 1; m < nums.length; m++) if (nums[m - 1] > nums[m]) ok = false;
print("1000 numbers in order:", ok);
