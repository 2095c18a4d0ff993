package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.android.Command;
import vantor.android.InvalidArgumentException;
import vantor.android.service.MembershipService;

/**
 * A command of the member service: valid when its result has a callback to go to and its
 * arguments pass {@link #checkArguments}; run on the service thread, answered through the proxy
 * interface {@code P}.
 */
abstract class MembershipCommand<T extends MembershipCommand<T, P>, P> extends Command<T> {
    /** An absent result, and an empty list of results. */
    static final String NONE = "{\"value0\":null}", EMPTY = "{\"value0\":[]}";

    private final Class<P> proxyType;

    MembershipCommand(Class<P> proxyType) {
        this.proxyType = proxyType;
    }

    static MembershipService service() {
        return MembershipService.get();
    }

    /** Throws InvalidArgumentException with {@code what} unless {@code condition} holds. */
    static void require(boolean condition, String what) {
        if (!condition) throw new InvalidArgumentException(what);
    }

    /** The elements of a list argument as {@code type}; a null or another kind of element is an invalid argument. */
    static <E> List<E> typed(List<Object> list, Class<E> type, String what) {
        List<E> out = new ArrayList<>();
        for (Object o : list) {
            if (!type.isInstance(o)) throw new InvalidArgumentException(what + ": expected a " + type.getSimpleName() + ", got " + o);
            out.add(type.cast(o));
        }
        return out;
    }

    /** A result as the callback carries it. */
    static String json(Object value) {
        return service().json(value);
    }

    /** Throws the reason the command's arguments cannot run. */
    void checkArguments() {}

    @Override
    public final void validate() {
        service().requireCallback(this, proxyType);
        checkArguments();
    }

    /** Does {@code work} on the service thread and makes its call; a failure makes {@code failed}. */
    final void run(MembershipService.Work<P> work, MembershipService.Call<P> failed) {
        service().execute(this, proxyType, work, failed);
    }
}
