package vantor.android.service;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

import vantor.android.VantorException;

/**
 * Where the native objects find the service behind them. The service implements the interfaces
 * of this package and registers each here, with a handler for every command whose work it does
 * itself; the native objects name only these interfaces, never the service.
 *
 * The first use before anything registered starts the service: the class named by the
 * "vantor.service" system property (by default the emulator's), whose start-up registers it.
 */
public final class Services {
    /** The class whose loading starts the service when nothing has registered yet. */
    public static final String DEFAULT_PROVIDER = "vantor.emulator.Emulator";

    private static final Map<Class<?>, Object> services = new ConcurrentHashMap<>();
    private static final Map<Class<?>, Handler<?>> handlers = new ConcurrentHashMap<>();

    private Services() {}

    /** Throws why the command cannot run. */
    public interface Check<C> {
        void check(C command) throws VantorException;
    }

    /** Runs the command; its answer (null when the command answers nothing). */
    public interface Run<C> {
        Object run(C command);
    }

    private static final class Handler<C> {
        final Class<C> type;
        final Check<? super C> check;
        final Run<? super C> run;

        Handler(Class<C> type, Check<? super C> check, Run<? super C> run) {
            this.type = type;
            this.check = check;
            this.run = run;
        }
    }

    /** Registers {@code service} as the implementation of {@code type}, replacing an earlier one. */
    public static <T> void register(Class<T> type, T service) {
        services.put(type, type.cast(service));
    }

    /** The registered implementation of {@code type}, starting the service first if need be. */
    public static <T> T get(Class<T> type) {
        Object s = services.get(type);
        if (s == null) {
            start();
            s = services.get(type);
            if (s == null) throw new IllegalStateException("no service registered for " + type.getName());
        }
        return type.cast(s);
    }

    /**
     * The service validates and runs commands of {@code type} and of its subclasses (unless one of
     * them has a handler of its own) with {@code check} and {@code run}.
     */
    public static <C> void handle(Class<C> type, Check<? super C> check, Run<? super C> run) {
        handlers.put(type, new Handler<>(type, check, run));
    }

    /** As above, for commands with nothing to check before they run. */
    public static <C> void handle(Class<C> type, Run<? super C> run) {
        handle(type, c -> {}, run);
    }

    /** Throws why {@code command} cannot run, as its service checks it. */
    public static void validate(Object command) {
        check(handler(command), command);
    }

    /** Runs {@code command} as its service does; its answer, or null. */
    public static Object execute(Object command) {
        return run(handler(command), command);
    }

    private static <C> void check(Handler<C> h, Object command) {
        h.check.check(h.type.cast(command));
    }

    private static <C> Object run(Handler<C> h, Object command) {
        return h.run.run(h.type.cast(command));
    }

    private static Handler<?> handler(Object command) {
        Handler<?> h = find(command.getClass());
        if (h == null) {
            start();
            h = find(command.getClass());
            if (h == null) throw new IllegalStateException("no service runs " + command.getClass().getName());
        }
        return h;
    }

    private static Handler<?> find(Class<?> type) {
        for (Class<?> c = type; c != null; c = c.getSuperclass()) {
            Handler<?> h = handlers.get(c);
            if (h != null) return h;
        }
        return null;
    }

    // Loading the provider runs its start-up, which registers it; the virtual machine makes
    // concurrent first uses wait for that one start-up.
    private static void start() {
        String name = System.getProperty("vantor.service", DEFAULT_PROVIDER);
        try {
            Class.forName(name, true, Services.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException("no service: class " + name + " not found", e);
        }
    }
}
