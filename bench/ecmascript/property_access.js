// bench/ecmascript/property_access.js
// Reads and writes named properties in a loop on objects of 6 to 20 properties.
function makeSmall() {
    return { x: 1, y: 2, z: 3, w: 4, speed: 0.5, mass: 10 };
}
function makeLarge() {
    var o = {};
    var names = ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                 "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"];
    for (var i = 0; i < names.length; i++)
        o[names[i]] = i;
    return o;
}
var small = makeSmall();
var large = makeLarge();
for (var i = 0; i < 300000; i++) {
    small.x = small.x + small.speed;
    small.y = small.y + small.z * 2;
    small.w = (small.w + small.mass) % 1000;
    large.t = large.a + large.s;
    large.a = large.j % 7 + i % 3;
    large.j = large.j + 1;
}
print(small.x, small.y, small.w, large.a, large.j, large.t);
