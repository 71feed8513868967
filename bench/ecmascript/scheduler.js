// bench/ecmascript/scheduler.js
// A task-scheduler simulation: tasks with priorities and dependencies, a
// binary-heap run queue, workers with time slices, timers and statistics.

function Random(seed) {
    this.seed = seed;
}
Random.prototype.next = function () {
    this.seed = (this.seed * 69069 + 1) % 4294967296;
    return this.seed / 4294967296;
};
Random.prototype.below = function (n) {
    return Math.floor(this.next() * n);
};

function Task(id, name, priority, work) {
    this.id = id;
    this.name = name;
    this.priority = priority;
    this.work = work;
    this.done = 0;
    this.state = "new";
    this.waitingOn = [];
    this.dependents = [];
    this.created = 0;
    this.started = -1;
    this.finished = -1;
    this.runs = 0;
    this.log = null;
}
Task.prototype.remaining = function () {
    return this.work - this.done;
};
Task.prototype.isReady = function () {
    return this.waitingOn.length === 0 && this.state !== "done";
};
Task.prototype.describe = function () {
    return this.name + "#" + this.id + "[" + this.state + "," + this.done + "/" + this.work + "]";
};

function RunQueue() {
    this.heap = [];
    this.size = 0;
    this.sequence = 0;
}
RunQueue.prototype.before = function (a, b) {
    if (a.task.priority !== b.task.priority)
        return a.task.priority > b.task.priority;
    return a.order < b.order;
};
RunQueue.prototype.push = function (task) {
    var entry = { task: task, order: this.sequence++ };
    var heap = this.heap;
    var i = this.size++;
    heap[i] = entry;
    while (i > 0) {
        var parent = (i - 1) >> 1;
        if (!this.before(heap[i], heap[parent]))
            break;
        var t = heap[i];
        heap[i] = heap[parent];
        heap[parent] = t;
        i = parent;
    }
};
RunQueue.prototype.pop = function () {
    if (this.size === 0)
        return null;
    var heap = this.heap;
    var top = heap[0];
    this.size--;
    heap[0] = heap[this.size];
    heap[this.size] = null;
    var i = 0;
    for (;;) {
        var left = 2 * i + 1, right = left + 1, best = i;
        if (left < this.size && this.before(heap[left], heap[best]))
            best = left;
        if (right < this.size && this.before(heap[right], heap[best]))
            best = right;
        if (best === i)
            break;
        var t = heap[i];
        heap[i] = heap[best];
        heap[best] = t;
        i = best;
    }
    return top.task;
};

function Worker(id, speed) {
    this.id = id;
    this.speed = speed;
    this.current = null;
    this.sliceLeft = 0;
    this.busyTicks = 0;
    this.idleTicks = 0;
    this.completed = 0;
}

function Timer(at, action, argument) {
    this.at = at;
    this.action = action;
    this.argument = argument;
}

function Statistics() {
    this.counts = {};
    this.waits = [];
    this.turnarounds = [];
    this.switches = 0;
}
Statistics.prototype.count = function (what) {
    if (this.counts[what] === undefined)
        this.counts[what] = 0;
    this.counts[what]++;
};
Statistics.prototype.average = function (list) {
    if (list.length === 0)
        return 0;
    var sum = 0;
    for (var i = 0; i < list.length; i++)
        sum += list[i];
    return sum / list.length;
};
Statistics.prototype.summary = function () {
    var names = [];
    for (var name in this.counts)
        names.push(name);
    names.sort();
    var parts = [];
    for (var i = 0; i < names.length; i++)
        parts.push(names[i] + "=" + this.counts[names[i]]);
    return parts.join(" ") + " wait=" + Math.round(this.average(this.waits)) +
        " turnaround=" + Math.round(this.average(this.turnarounds)) + " switches=" + this.switches;
}

function Scheduler(workers, slice, seed) {
    this.clock = 0;
    this.slice = slice;
    this.queue = new RunQueue();
    this.workers = [];
    this.tasks = [];
    this.timers = [];
    this.stats = new Statistics();
    this.random = new Random(seed);
    this.nextId = 1;
    for (var i = 0; i < workers; i++)
        this.workers.push(new Worker(i, 1 + (i % 3)));
}
Scheduler.prototype.kinds = ["parse", "layout", "paint", "fetch", "decode", "script", "style", "idle"];
Scheduler.prototype.spawn = function (parent) {
    var kind = this.kinds[this.random.below(this.kinds.length)];
    var task = new Task(this.nextId++, kind, this.random.below(5), 5 + this.random.below(40));
    task.created = this.clock;
    this.tasks.push(task);
    if (parent && parent.state !== "done") {
        task.waitingOn.push(parent);
        parent.dependents.push(task);
        task.state = "blocked";
        this.stats.count("blocked");
    } else {
        this.makeReady(task);
    }
    this.stats.count("spawned");
    return task;
};
Scheduler.prototype.makeReady = function (task) {
    task.state = "ready";
    this.queue.push(task);
};
Scheduler.prototype.addTimer = function (delay, action, argument) {
    var timer = new Timer(this.clock + delay, action, argument);
    var timers = this.timers;
    var i = timers.length;
    timers.push(timer);
    while (i > 0 && timers[i - 1].at > timer.at) {
        timers[i] = timers[i - 1];
        i--;
    }
    timers[i] = timer;
};
Scheduler.prototype.fireTimers = function () {
    var fired = 0;
    while (this.timers.length > fired && this.timers[fired].at <= this.clock) {
        var timer = this.timers[fired++];
        timer.action.call(this, timer.argument);
        this.stats.count("timer");
    }
    if (fired > 0)
        this.timers = this.timers.slice(fired);
};
Scheduler.prototype.finish = function (worker, task) {
    task.state = "done";
    task.finished = this.clock;
    worker.completed++;
    this.stats.turnarounds.push(task.finished - task.created);
    this.stats.count("done");
    for (var i = 0; i < task.dependents.length; i++) {
        var dependent = task.dependents[i];
        var left = [];
        for (var j = 0; j < dependent.waitingOn.length; j++)
            if (dependent.waitingOn[j] !== task)
                left.push(dependent.waitingOn[j]);
        dependent.waitingOn = left;
        if (dependent.isReady() && dependent.state === "blocked")
            this.makeReady(dependent);
    }
    if (this.random.next() < 0.3)
        this.addTimer(1 + this.random.below(20), function (p) { this.spawn(p); }, task);
};
Scheduler.prototype.tick = function () {
    this.fireTimers();
    for (var w = 0; w < this.workers.length; w++) {
        var worker = this.workers[w];
        if (worker.current === null || worker.sliceLeft === 0) {
            if (worker.current !== null) {
                this.makeReady(worker.current);
                this.stats.switches++;
                worker.current = null;
            }
            var next = this.queue.pop();
            if (next !== null) {
                if (next.started < 0) {
                    next.started = this.clock;
                    this.stats.waits.push(next.started - next.created);
                }
                next.state = "running";
                next.runs++;
                worker.current = next;
                worker.sliceLeft = this.slice;
            }
        }
        var task = worker.current;
        if (task === null) {
            worker.idleTicks++;
            continue;
        }
        worker.busyTicks++;
        worker.sliceLeft--;
        task.done = Math.min(task.work, task.done + worker.speed);
        if (task.remaining() === 0) {
            this.finish(worker, task);
            worker.current = null;
        }
    }
    this.clock++;
};
Scheduler.prototype.busy = function () {
    if (this.queue.size > 0 || this.timers.length > 0)
        return true;
    for (var w = 0; w < this.workers.length; w++)
        if (this.workers[w].current !== null)
            return true;
    return false;
};
Scheduler.prototype.report = function () {
    var lines = [];
    for (var w = 0; w < this.workers.length; w++) {
        var worker = this.workers[w];
        lines.push("worker " + worker.id + " busy=" + worker.busyTicks + " idle=" + worker.idleTicks +
                   " completed=" + worker.completed);
    }
    var byKind = {};
    for (var i = 0; i < this.tasks.length; i++) {
        var task = this.tasks[i];
        byKind[task.name] = (byKind[task.name] || 0) + task.runs;
    }
    var kinds = [];
    for (var k in byKind)
        kinds.push(k + ":" + byKind[k]);
    kinds.sort();
    lines.push("runs " + kinds.join(","));
    lines.push("clock " + this.clock + " " + this.stats.summary());
    lines.push("last " + this.tasks[this.tasks.length - 1].describe());
    return lines.join("\n");
};

function simulate(workers, slice, seed, roots) {
    var scheduler = new Scheduler(workers, slice, seed);
    var previous = null;
    for (var i = 0; i < roots; i++) {
        var task = scheduler.spawn(i % 4 === 3 ? previous : null);
        previous = task;
        if (i % 5 === 0)
            scheduler.addTimer(i % 50, function (p) { this.spawn(p); }, null);
    }
    while (scheduler.busy())
        scheduler.tick();
    return scheduler.report();
}

print(simulate(4, 3, 7, 1500));
print(simulate(6, 5, 11, 1500));
