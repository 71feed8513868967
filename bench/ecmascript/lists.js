// bench/ecmascript/lists.js
// A list processor of many small cons cells: lists built, mapped, filtered, reversed, merged and sorted, all as linked pairs.
function Cons(head, tail) {
    this.head = head;
    this.tail = tail;
}

function range(from, to) {
    var list = null;
    for (var i = to - 1; i >= from; i--)
        list = new Cons(i, list);
    return list;
}
function map(f, list) {
    if (list == null)
        return null;
    var first = new Cons(f(list.head), null);
    var last = first;
    for (var p = list.tail; p != null; p = p.tail) {
        last.tail = new Cons(f(p.head), null);
        last = last.tail;
    }
    return first;
}
function filter(f, list) {
    var first = null;
    var last = null;
    for (var p = list; p != null; p = p.tail) {
        if (f(p.head)) {
            var cell = new Cons(p.head, null);
            if (last == null)
                first = cell;
            else
                last.tail = cell;
            last = cell;
        }
    }
    return first;
}
function reverse(list) {
    var result = null;
    for (var p = list; p != null; p = p.tail)
        result = new Cons(p.head, result);
    return result;
}
function fold(f, initial, list) {
    var acc = initial;
    for (var p = list; p != null; p = p.tail)
        acc = f(acc, p.head);
    return acc;
}
function length(list) {
    var n = 0;
    for (var p = list; p != null; p = p.tail)
        n++;
    return n;
}
function merge(a, b) {
    var head = new Cons(0, null);
    var last = head;
    while (a != null && b != null) {
        if (a.head <= b.head) {
            last.tail = new Cons(a.head, null);
            a = a.tail;
        } else {
            last.tail = new Cons(b.head, null);
            b = b.tail;
        }
        last = last.tail;
    }
    last.tail = a != null ? a : b;
    return head.tail;
}
function sort(list) {
    if (list == null || list.tail == null)
        return list;
    var left = null;
    var right = null;
    var toLeft = true;
    for (var p = list; p != null; p = p.tail) {
        if (toLeft)
            left = new Cons(p.head, left);
        else
            right = new Cons(p.head, right);
        toLeft = !toLeft;
    }
    return merge(sort(left), sort(right));
}

var seed = 4321;
function scramble(x) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return (seed + x) % 100000;
}
function isOdd(x) { return x % 2 == 1; }
function plus(a, b) { return (a + b) % 1000000007; }
function mix(a, b) { return (a * 31 + b) % 1000000007; }

var checksum = 0;
for (var round = 0; round < 8; round++) {
    var numbers = map(scramble, range(0, 6000));
    var odd = filter(isOdd, numbers);
    var sorted = sort(odd);
    var back = reverse(sorted);
    checksum = mix(checksum, length(odd));
    checksum = mix(checksum, fold(mix, 0, sorted));
    checksum = mix(checksum, fold(plus, 0, back));
    checksum = mix(checksum, sorted.head);
}
print(checksum);
