package vantor.emulator;

import static vantor.emulator.SeedFields.list;
import static vantor.emulator.SeedFields.object;
import static vantor.emulator.SeedFields.refuse;
import static vantor.emulator.SeedFields.text;

import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Date;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import vantor.android.Command;
import vantor.android.InvalidArgumentException;
import vantor.android.VantorException;
import vantor.android.messaging.Acknowledgment;
import vantor.android.messaging.AlertAcknowledgment;
import vantor.android.messaging.ChatAcknowledgment;
import vantor.android.messaging.CommunityActivityAcknowledgment;
import vantor.android.messaging.CustomAcknowledgment;
import vantor.android.messaging.CustomRequestAcknowledgment;
import vantor.android.messaging.CustomResponseAcknowledgment;
import vantor.android.messaging.FriendRequestAcknowledgment;
import vantor.android.messaging.StatusAcknowledgment;
import vantor.android.messaging.AddressTypes;
import vantor.android.messaging.AlertMessage;
import vantor.android.messaging.BaseAddress;
import vantor.android.messaging.Channel;
import vantor.android.messaging.ChannelSource;
import vantor.android.messaging.ChannelTarget;
import vantor.android.messaging.ChatMessage;
import vantor.android.messaging.CommunityActivityMessage;
import vantor.android.messaging.CommunityTarget;
import vantor.android.messaging.CustomMessage;
import vantor.android.messaging.CustomRequestMessage;
import vantor.android.messaging.CustomResponseMessage;
import vantor.android.messaging.FriendRequestMessage;
import vantor.android.messaging.InstallationSource;
import vantor.android.messaging.InstallationTarget;
import vantor.android.messaging.MemberSource;
import vantor.android.messaging.MemberTarget;
import vantor.android.messaging.FindChannelsCommand;
import vantor.android.messaging.FindChatMessagesCommand;
import vantor.android.messaging.GroupDescriptor;
import vantor.android.messaging.Message;
import vantor.android.messaging.MessageQuery;
import vantor.android.messaging.MessageBodyEmptyException;
import vantor.android.messaging.MessageInvalidException;
import vantor.android.messaging.MessageParamNullException;
import vantor.android.messaging.MessageTargetIdNotFoundException;
import vantor.android.messaging.MessageTargetTypeNotFoundException;
import vantor.android.messaging.SendAcknowledgmentCommand;
import vantor.android.messaging.SendMessageCommand;
import vantor.android.messaging.SendableAddress;
import vantor.android.messaging.SourceAddress;
import vantor.android.messaging.StatusMessage;
import vantor.android.messaging.SubscribeChannelCommand;
import vantor.android.messaging.SystemSource;
import vantor.android.messaging.SystemTarget;
import vantor.android.messaging.TargetAddress;
import vantor.android.messaging.UnsubscribeChannelCommand;
import vantor.android.service.Services;
import vantor.bridgehelper.CallbackRegistry;
import vantor.bridgehelper.Codec;
import vantor.bridgehelper.Json;
import vantor.bridgehelper.ObjectManager;

/**
 * The emulator's message store: channels, messages of every kind with their acknowledgments, and
 * this installation's channel subscriptions. Seeded from the configuration's "messaging" section
 * ({"channels": [{"channelId", "name"}], "messages": [...], "subscriptions": [channel ids]}, each
 * message {"messageId", "kind", "source": {"type", "id", "installId"}, "target": {...}, "created"
 * and "expiry" in milliseconds since 1970, "text", "cargo", "body", "requestAcknowledgmentType",
 * "autoResponseTypes", "outbox", "acknowledgment": {"acknowledgmentId", "acknowledgmentType",
 * "cargo", "created", "expiry", "outbox"}}), and exported in the same form beside the member
 * service's state ({@link MemberService#exportState}).
 */
public final class MessageService {
    static final class State {
        final Map<String, Channel> channels = new LinkedHashMap<>();
        final Map<String, Message> messages = new LinkedHashMap<>();
        final java.util.Set<String> subscribed = new java.util.LinkedHashSet<>();
        long nextMessage = 1;
    }

    public static final String[] KINDS = {"alert", "chat", "status", "custom", "customRequest", "customResponse",
                                           "friendRequest", "communityActivity"};

    private static final MessageService INSTANCE = new MessageService();

    private State state = new State();

    private MessageService() {}

    public static MessageService get() {
        return INSTANCE;
    }

    /** Makes this the service that checks and runs the message commands. */
    void register() {
        Services.handle(SendMessageCommand.class, this::check, this::send);
        Services.handle(SendAcknowledgmentCommand.class, this::acknowledge);
        Services.handle(MessageQuery.class, this::check, q -> {
            find(q);
            return null;
        });
        Services.handle(FindChannelsCommand.class, c -> {
            findChannels(c);
            return null;
        });
        Services.handle(SubscribeChannelCommand.class, c -> checkChannel(c.getChannel()), c -> {
            subscribe(c, c.getChannel(), true);
            return null;
        });
        Services.handle(UnsubscribeChannelCommand.class, c -> checkChannel(c.getChannel()), c -> {
            subscribe(c, c.getChannel(), false);
            return null;
        });
    }

    synchronized void reset(State seeded) {
        state = seeded == null ? new State() : seeded;
    }

    public synchronized Message message(String id) {
        return state.messages.get(id);
    }

    public synchronized Channel channel(String id) {
        return state.channels.get(id);
    }

    /**
     * Delivers a stored message {@code times} more to the receive callbacks of its kind, as if a
     * burst of that many arrived at once, in one task on the service thread (for measuring
     * delivery): the burst is written once and crosses in one batch call. False when there is no
     * such message.
     */
    public static boolean replay(String id, int times) {
        Message m = INSTANCE.message(id);
        if (m == null) return false;
        String proxy = "Receive" + prefix(m.getType()) + "Message";
        Emulator.get().post(() -> {
            if (times > 0) callBatch(proxy, Collections.nCopies(times, m));
        });
        return true;
    }

    /**
     * Makes the service deliver an incoming call exactly as given, on the service thread: the one
     * method of "vantor.bridge.messaging." + {@code proxy} + "CallbackProxy" to the global callbacks,
     * with the texts of the JSON list {@code argsJson} (null elements stay null) after type and id.
     * For trying what the managed side does with what a faulty service might send. A {@code proxy}
     * ending in "Batch" ("ReceiveChatMessageBatch") calls that proxy's batch method instead. "" when
     * posted, else why not.
     */
    public static String deliver(String proxy, String argsJson) {
        List<String> args = new ArrayList<>();
        try {
            Object parsed = Json.parse(argsJson);
            if (!(parsed instanceof List)) return "deliver: expected a JSON list of texts";
            for (Object a : (List<?>) parsed) {
                if (a != null && !(a instanceof String)) return "deliver: expected a JSON list of texts";
                args.add((String) a);
            }
        } catch (Json.ParseException e) {
            return "deliver: " + e.getMessage();
        }
        boolean batch = proxy.endsWith("Batch");
        String name = batch ? proxy.substring(0, proxy.length() - "Batch".length()) : proxy;
        if (CallbackRegistry.proxy("vantor.bridge.messaging." + name + "CallbackProxy", Object.class) == null)
            return "deliver: no proxy " + name + " announced";
        String[] texts = args.toArray(new String[0]);
        Emulator.get().post(() -> {
            if (CallbackRegistry.getRetainCount("vantor.bridge.messaging." + name + "CallbackProxy") > 0)
                invoke(name, batch, 0, 0, texts);
        });
        return "";
    }

    /**
     * The chat messages from member {@code memberId}, newest first, as a find with only that source
     * id selects them, here in the service with no bridge: their number. The benchmarks set it
     * beside the same find made through the bindings.
     */
    public static int findChatFromMember(String memberId) {
        FindChatMessagesCommand q = new FindChatMessagesCommand()
                .addSourceIds(AddressTypes.MEMBER, List.of(memberId))
                .setSortBy(new vantor.android.messaging.SortDescriptor(0, 1));
        return INSTANCE.select(q).size();
    }

    /** A stored message as the bridge names it (tests and tools reach messages this way before any find). */
    public static String messageJson(String id) {
        return Codec.valueJson(INSTANCE.message(id));
    }

    // ------------------------------------------------------------------ sending

    /** This installation's id: the configured InstallId device identifier ("" when none is). */
    static String installId() {
        return Emulator.get().deviceId(0).getId();
    }

    /** Whether an address reaches this installation: it names none, or this one. */
    static boolean here(BaseAddress a) {
        return a.getInstallId().isEmpty() || a.getInstallId().equals(installId());
    }

    /** Throws what is wrong with a send: no target, nothing to say, an unknown target, an expiry gone by. */
    public void check(SendMessageCommand<?, ?> c) {
        SendableAddress target = c.target();
        if (target == null) throw new MessageParamNullException("a message needs a target");
        boolean isBody = c.kind().startsWith("custom");
        if (isBody && (c.getBody() == null || c.getBody().isEmpty())) throw new MessageBodyEmptyException("a " + c.kind() + " message needs a body");
        if (c.kind().matches("alert|chat|status") && (c.getText() == null || c.getText().isEmpty()))
            throw new MessageBodyEmptyException("a " + c.kind() + " message needs a text");
        BaseAddress t = (BaseAddress) target;
        if (c.kind().equals("friendRequest") && t.getType() != AddressTypes.MEMBER)
            throw new MessageTargetTypeNotFoundException("a friend request goes to a member");
        String id = t.id();
        boolean known = t.getType() == AddressTypes.MEMBER ? MemberService.get().profileOf(id) != null : channel(id) != null;
        if (!known) throw new MessageTargetIdNotFoundException("no " + AddressTypes.NAMES[t.getType()].toLowerCase() + " " + id);
        if (c.getExpiry() != 0 && c.getExpiry() <= System.currentTimeMillis())
            throw new MessageInvalidException("the expiry " + new Date(c.getExpiry()) + " has passed");
    }

    /** The current member on this installation, or the installation itself, as a source. */
    private static SourceAddress self() {
        vantor.android.membership.Member m = MemberService.get().current();
        return m == null ? new InstallationSource(installId()) : new MemberSource(m, installId(), null);
    }

    private static String prefix(String kind) {
        return Character.toUpperCase(kind.charAt(0)) + kind.substring(1);
    }

    /**
     * Stores the message in the outbox and answers it; on the service thread it is delivered (it
     * leaves the outbox), its send callback made and, when it reaches this installation, the
     * receive callbacks. A send that fails validation answers null, and its callback the failure.
     */
    public Message send(SendMessageCommand<?, ?> c) {
        String proxy = "Send" + prefix(c.kind()) + "Message";
        String context = Codec.valueJson(c.getCallbackContext());
        Message m;
        try {
            check(c);
            synchronized (this) {
                String id;
                do id = "msg-" + state.nextMessage++; while (state.messages.containsKey(id));
                m = build(c.kind(), id, self(), (TargetAddress) c.target(), new Date(),
                        c.getExpiryDate(), true, c.getText(), c.getCargo(), c.getBody(), "");
                if (m instanceof CustomRequestMessage)
                    ((CustomRequestMessage) m).autoRespondTo(c.getAutoGenerateResponseMessageForAcknowledgmentTypes());
                state.messages.put(id, m);
            }
        } catch (VantorException e) {
            String failure = Codec.valueJson(e);
            Emulator.get().post(() -> call(proxy, NONE, NONE, context, failure));
            return null;
        }
        Message sent = m;
        Emulator.get().post(() -> {
            sent.delivered();
            // One export for each handle the managed side makes: each is released once.
            call(proxy, Codec.valueJson(sent), Codec.valueJson(sent), context, NULL);
            if (reachesHere(sent.getTarget())) call("Receive" + prefix(sent.getType()) + "Message", Codec.valueJson(sent));
        });
        return m;
    }

    /** Whether a message to {@code target} arrives here. */
    synchronized boolean reachesHere(TargetAddress target) {
        if (target instanceof ChannelTarget)
            return here((BaseAddress) target) && state.subscribed.contains(((ChannelTarget) target).getChannel().getChannelId());
        return target instanceof MemberTarget && here((BaseAddress) target);
    }

    /**
     * Acknowledges the message and answers the acknowledgment; on the service thread its send
     * callback is made and it reaches the sender's receive callbacks when the sender is here. A
     * custom request answered with one of its automatic types also brings the sender a custom
     * response, from the acknowledger, carrying the acknowledgment's cargo as its body.
     */
    public Acknowledgment acknowledge(SendAcknowledgmentCommand<?, ?, ?> c) {
        String kind = c.message() == null ? "" : c.message().getType();
        String proxy = kind.isEmpty() ? "" : "Send" + prefix(kind) + "Acknowledgment";
        String context = Codec.valueJson(c.getCallbackContext());
        Acknowledgment a;
        try {
            synchronized (this) {
                a = c.acknowledgment();
                c.message().acknowledge(a);
            }
        } catch (VantorException e) {
            String failure = Codec.valueJson(e);
            // Without a message the kind is unknown, and so is the callback to tell.
            if (!kind.isEmpty()) Emulator.get().post(() -> call(proxy, NONE, NONE, context, failure));
            return null;
        }
        Acknowledgment sent = a;
        Message answered = c.message();
        Emulator.get().post(() -> {
            sent.delivered();
            call(proxy, Codec.valueJson(sent), Codec.valueJson(sent), context, NULL);
            BaseAddress sender = (BaseAddress) answered.getSource();
            boolean senderHere = (sender instanceof MemberSource || sender instanceof InstallationSource) && here(sender);
            if (senderHere) call("Receive" + prefix(kind) + "Acknowledgment", Codec.valueJson(sent));
            if (answered instanceof CustomRequestMessage
                    && ((CustomRequestMessage) answered).autoResponseTypes().contains(sent.getAcknowledgmentType())) {
                Message response = autoResponse((CustomRequestMessage) answered, sent);
                if (senderHere) call("ReceiveCustomResponseMessage", Codec.valueJson(response));
            }
        });
        return a;
    }

    private synchronized Message autoResponse(CustomRequestMessage request, Acknowledgment a) {
        String id;
        do id = "msg-" + state.nextMessage++; while (state.messages.containsKey(id));
        BaseAddress from = (BaseAddress) request.getTarget();
        BaseAddress to = (BaseAddress) request.getSource();
        SourceAddress source = from instanceof MemberTarget
                ? new MemberSource(((MemberTarget) from).getMember(), from.getInstallId(), null) : self();
        TargetAddress target = to instanceof MemberSource
                ? new MemberTarget(((MemberSource) to).getMember(), to.getInstallId(), null) : new InstallationTarget(to.getInstallId());
        Map<String, Object> body = a.getCargo() == null ? new LinkedHashMap<>() : a.getCargo();
        Message m = build("customResponse", id, source, target, new Date(), null, false, null, null, body, a.getAcknowledgmentType());
        state.messages.put(id, m);
        return m;
    }

    static final String NONE = "{\"value0\":null}", EMPTY = "{\"value0\":[]}", NULL = Codec.valueRaw("null");

    /**
     * Calls the method of the proxy "vantor.bridge.messaging." + {@code proxy} + "CallbackProxy" (its
     * one method) on the global callbacks, when any are registered; the arguments follow type and id.
     */
    static void call(String proxy, String... args) {
        if (CallbackRegistry.getRetainCount("vantor.bridge.messaging." + proxy + "CallbackProxy") > 0) call(proxy, 0, 0, args);
    }

    /**
     * Calls the batch method of a receive proxy on the global callbacks, when any are registered:
     * the values written once as one list, delivered in its order.
     */
    static void callBatch(String proxy, List<?> values) {
        if (CallbackRegistry.getRetainCount("vantor.bridge.messaging." + proxy + "CallbackProxy") > 0)
            invoke(proxy, true, 0, 0, ObjectManager.valueListJson(values));
    }

    /** Calls the proxy's method for the callback of {@code type} and {@code id} (0, 0: the global ones). */
    static void call(String proxy, int type, int id, String... args) {
        invoke(proxy, false, type, id, args);
    }

    private static void invoke(String proxy, boolean batch, int type, int id, String... args) {
        String name = "vantor.bridge.messaging." + proxy + "CallbackProxy";
        Object p = CallbackRegistry.proxy(name, Object.class);
        if (p == null) return;
        try {
            Method method = proxyMethod(name, batch);
            Object[] all = new Object[args.length + 2];
            all[0] = type;
            all[1] = id;
            System.arraycopy(args, 0, all, 2, args.length);
            method.invoke(p, all);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("cannot call " + name + ": " + e, e);
        }
    }

    private static final java.util.concurrent.ConcurrentHashMap<String, Method> PROXY_METHODS = new java.util.concurrent.ConcurrentHashMap<>();

    /**
     * The method of a proxy interface, looked up once: its one call method, or with {@code batch}
     * the batch method a receive proxy has beside it (its name ends in "Batch").
     */
    private static Method proxyMethod(String name, boolean batch) throws ReflectiveOperationException {
        String key = batch ? name + "#batch" : name;
        Method m = PROXY_METHODS.get(key);
        if (m == null) {
            for (Method candidate : Class.forName(name + "$UnityProxy").getMethods())
                if (candidate.getName().endsWith("Batch") == batch) m = candidate;
            if (m == null) throw new NoSuchMethodException(name + (batch ? " has no batch method" : " has no method"));
            PROXY_METHODS.put(key, m);
        }
        return m;
    }

    // ------------------------------------------------------------------ finding and channels

    /**
     * Runs a command on the service thread: its callback (inline by its id, else the global ones;
     * none registered: nothing) gets {@code results()} (arguments before context and exception),
     * or {@code failed} and the exception that validation or the work threw.
     */
    private static void run(Command<?> c, String proxy, java.util.function.Supplier<String[]> results, String[] failed) {
        String name = "vantor.bridge.messaging." + proxy + "CallbackProxy";
        Emulator.get().post(() -> {
            int inline = c.getCallback();
            if (inline == 0 && CallbackRegistry.getRetainCount(name) == 0) return;
            String context = Codec.valueJson(c.getCallbackContext());
            String[] args;
            String error = NULL;
            try {
                c.validate();
                args = results.get();
            } catch (VantorException e) {
                args = failed;
                error = Codec.valueJson(e);
            }
            String[] all = java.util.Arrays.copyOf(args, args.length + 2);
            all[args.length] = context;
            all[args.length + 1] = error;
            call(proxy, inline != 0 ? 1 : 0, inline, all);
        });
    }

    public void check(MessageQuery<?> q) {
        if (q.getOffset() < 0) throw new InvalidArgumentException("the offset " + q.getOffset() + " is negative");
        if (q.getLimit() < 0) throw new InvalidArgumentException("the limit " + q.getLimit() + " is negative");
        for (int t : q.getSourceTypes()) if (t < 0 || t > 4) throw new InvalidArgumentException("no address type " + t);
        for (int t : q.getTargetTypes()) if (t < 0 || t > 4) throw new InvalidArgumentException("no address type " + t);
    }

    private static boolean matches(BaseAddress a, List<Integer> types, Map<Integer, List<String>> ids) {
        if (!types.isEmpty() && !types.contains(a.getType())) return false;
        if (ids.isEmpty()) return true;
        List<String> of = ids.get(a.getType());
        return of != null && of.contains(a.id());
    }

    /** Who a message passes between, either way round: its conversation. */
    private static String conversation(Message m) {
        String a = key((BaseAddress) m.getSource()), b = key((BaseAddress) m.getTarget());
        return a.compareTo(b) <= 0 ? a + "|" + b : b + "|" + a;
    }

    private static String key(BaseAddress a) {
        return a.getType() + ":" + a.id();
    }

    /**
     * The messages a query selects: of its kind, among its ids, created within its dates, from and
     * to its address types and ids, not expired; by creation date (ascending unless the sort says
     * otherwise, ties in the order stored); grouped (a group's messages together, groups in the
     * order of their first message; by source or target type in the types' order); then paged.
     */
    public synchronized List<Message> select(MessageQuery<?> q) {
        Date now = new Date();
        List<String> ids = q.getMessageIds();
        List<Integer> st = q.getSourceTypes(), tt = q.getTargetTypes();
        Map<Integer, List<String>> si = q.sourceIdMap(), ti = q.targetIdMap();
        Date start = q.getStartDate(), end = q.getEndDate();
        List<Message> out = new ArrayList<>();
        for (Message m : state.messages.values()) {
            if (q.kind() != null && !q.kind().equals(m.getType())) continue;
            if (!ids.isEmpty() && !ids.contains(m.getMessageId())) continue;
            if (start != null && m.getCreationDate().before(start)) continue;
            if (end != null && m.getCreationDate().after(end)) continue;
            if (m.expiredAt(now)) continue;
            if (!matches((BaseAddress) m.getSource(), st, si) || !matches((BaseAddress) m.getTarget(), tt, ti)) continue;
            out.add(m);
        }
        java.util.Comparator<Message> byDate = java.util.Comparator.comparing(Message::getCreationDate);
        if (q.getSortBy() != null && q.getSortBy().getOrder() == 1) byDate = byDate.reversed();
        out.sort(byDate);
        GroupDescriptor g = q.getGroupBy();
        if (g != null) {
            Map<Object, List<Message>> groups = g.getField() == GroupDescriptor.CONVERSATION ? new LinkedHashMap<>() : new java.util.TreeMap<>();
            for (Message m : out) {
                Object k = g.getField() == GroupDescriptor.CONVERSATION ? conversation(m)
                        : g.getField() == GroupDescriptor.SOURCE_TYPE ? ((BaseAddress) m.getSource()).getType()
                        : ((BaseAddress) m.getTarget()).getType();
                groups.computeIfAbsent(k, x -> new ArrayList<>()).add(m);
            }
            out.clear();
            for (List<Message> l : groups.values()) out.addAll(l);
        }
        int from = Math.min(q.getOffset(), out.size());
        int to = q.getLimit() == 0 ? out.size() : (int) Math.min((long) from + q.getLimit(), out.size());
        return new ArrayList<>(out.subList(from, to));
    }

    public void find(MessageQuery<?> q) {
        String proxy = "Find" + (q.kind() == null ? "" : prefix(q.kind())) + "Messages";
        run(q, proxy, () -> new String[] {Codec.valueJson(select(q))}, new String[] {EMPTY});
    }

    public void checkChannel(Channel c) {
        if (c == null) throw new MessageParamNullException("no channel given");
        if (channel(c.getChannelId()) == null) throw new MessageTargetIdNotFoundException("no channel " + c.getChannelId());
    }

    public void findChannels(FindChannelsCommand c) {
        run(c, "FindChannels", () -> {
            synchronized (this) {
                return new String[] {Codec.valueJson(new ArrayList<>(state.channels.values()))};
            }
        }, new String[] {EMPTY});
    }

    /** Subscribes this installation to a channel, or unsubscribes it: its messages reach the receive callbacks while subscribed. */
    public void subscribe(Command<?> c, Channel channel, boolean on) {
        run(c, on ? "SubscribeChannel" : "UnsubscribeChannel", () -> {
            synchronized (this) {
                if (on) state.subscribed.add(channel.getChannelId());
                else state.subscribed.remove(channel.getChannelId());
            }
            return new String[0];
        }, new String[0]);
    }

    public synchronized boolean subscribed(String channelId) {
        return state.subscribed.contains(channelId);
    }

    // ------------------------------------------------------------------ seed

    private static Date date(String file, String field, Object v) {
        if (v == null) return null;
        if (!(v instanceof Long)) throw refuse(file, field, "expected milliseconds since 1970 as a whole number");
        return new Date((Long) v);
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> json(String file, String field, Object v) {
        if (v == null) return null;
        if (!(v instanceof Map)) throw refuse(file, field, "expected an object");
        return (Map<String, Object>) v;
    }

    private static int addressType(String file, String field, Object v) {
        for (int i = 0; i < AddressTypes.NAMES.length; i++)
            if (AddressTypes.NAMES[i].equals(v)) return i;
        throw refuse(file, field, "expected one of " + String.join(", ", AddressTypes.NAMES));
    }

    private static BaseAddress address(String file, String field, Object v, boolean source, State s) {
        Map<String, Object> a = object(file, field, v, "type", "id", "installId");
        int type = addressType(file, field + ".type", a.get("type"));
        String installId = text(file, field + ".installId", a.get("installId"), false);
        String id = type == AddressTypes.INSTALL_INSTANCE ? installId : text(file, field + ".id", a.get("id"), true);
        // "" names an installation without an InstallId device identifier (what a send from one exports).
        if (type == AddressTypes.INSTALL_INSTANCE && !a.containsKey("installId"))
            throw refuse(file, field + ".installId", "an installation address names its install id");
        switch (type) {
            case AddressTypes.MEMBER: {
                vantor.android.membership.Member m = MemberService.get().member(id);
                return source ? new MemberSource(m, installId, null) : new MemberTarget(m, installId, null);
            }
            case AddressTypes.CHANNEL: {
                Channel c = s.channels.get(id);
                if (c == null) throw refuse(file, field + ".id", "no channel " + id);
                return source ? new ChannelSource(c, installId, null) : new ChannelTarget(c, installId, null);
            }
            case AddressTypes.SYSTEM:
                return source ? new SystemSource(id, installId, null) : new SystemTarget(id, installId, null);
            case AddressTypes.INSTALL_INSTANCE:
                return source ? new InstallationSource(installId) : new InstallationTarget(installId);
            default:
                if (source) throw refuse(file, field + ".type", "a community is never a source");
                return new CommunityTarget(MemberService.get().community(id), installId, null);
        }
    }

    /** One message of {@code kind}; text, cargo and body as that kind carries them. */
    static Message build(String kind, String id, SourceAddress source, TargetAddress target, Date created, Date expiry,
                         boolean outbox, String text, Map<String, Object> cargo, Map<String, Object> body,
                         String requestAcknowledgmentType) {
        switch (kind) {
            case "alert": return new AlertMessage(id, source, target, created, expiry, outbox, text, cargo);
            case "chat": return new ChatMessage(id, source, target, created, expiry, outbox, text, cargo);
            case "status": return new StatusMessage(id, source, target, created, expiry, outbox, text, cargo);
            case "custom": return new CustomMessage(id, source, target, created, expiry, outbox, null, body);
            case "customRequest": return new CustomRequestMessage(id, source, target, created, expiry, outbox, null, body);
            case "customResponse":
                return new CustomResponseMessage(id, source, target, created, expiry, outbox, null, body, requestAcknowledgmentType);
            case "friendRequest": return new FriendRequestMessage(id, source, target, created, expiry, outbox, text, cargo);
            case "communityActivity": return new CommunityActivityMessage(id, source, target, created, expiry, outbox, text, null);
            default: throw new IllegalArgumentException("unknown kind " + kind);
        }
    }

    /** The state a "messaging" section describes; refuses it naming the field. */
    static State parse(String file, String field, Object value) {
        Map<String, Object> top = object(file, field, value, "channels", "messages", "subscriptions");
        State s = new State();
        List<Object> channels = list(file, field + ".channels", top.get("channels"));
        for (int i = 0; i < channels.size(); i++) {
            String f = field + ".channels[" + i + "]";
            Map<String, Object> c = object(file, f, channels.get(i), "channelId", "name");
            String id = text(file, f + ".channelId", c.get("channelId"), true);
            if (s.channels.containsKey(id)) throw refuse(file, f + ".channelId", "a second channel " + id);
            s.channels.put(id, new Channel(id, text(file, f + ".name", c.get("name"), false)));
        }
        List<Object> messages = list(file, field + ".messages", top.get("messages"));
        for (int i = 0; i < messages.size(); i++) {
            String f = field + ".messages[" + i + "]";
            Map<String, Object> m = object(file, f, messages.get(i), "messageId", "kind", "source", "target", "created",
                    "expiry", "text", "cargo", "body", "requestAcknowledgmentType", "autoResponseTypes", "outbox",
                    "acknowledgment");
            String id = text(file, f + ".messageId", m.get("messageId"), true);
            if (s.messages.containsKey(id)) throw refuse(file, f + ".messageId", "a second message " + id);
            String kind = text(file, f + ".kind", m.get("kind"), true);
            if (!List.of(KINDS).contains(kind)) throw refuse(file, f + ".kind", "expected one of " + String.join(", ", KINDS));
            if (!m.containsKey("source")) throw refuse(file, f + ".source", "missing");
            if (!m.containsKey("target")) throw refuse(file, f + ".target", "missing");
            SourceAddress source = (SourceAddress) address(file, f + ".source", m.get("source"), true, s);
            TargetAddress target = (TargetAddress) address(file, f + ".target", m.get("target"), false, s);
            Date created = date(file, f + ".created", m.get("created"));
            Object outbox = m.get("outbox");
            if (outbox != null && !(outbox instanceof Boolean)) throw refuse(file, f + ".outbox", "expected true or false");
            Message message = build(kind, id, source, target, created == null ? new Date(0) : created,
                    date(file, f + ".expiry", m.get("expiry")), Boolean.TRUE.equals(outbox),
                    text(file, f + ".text", m.get("text"), false), json(file, f + ".cargo", m.get("cargo")),
                    json(file, f + ".body", m.get("body")),
                    text(file, f + ".requestAcknowledgmentType", m.get("requestAcknowledgmentType"), false));
            if (m.containsKey("autoResponseTypes")) {
                if (!(message instanceof CustomRequestMessage))
                    throw refuse(file, f + ".autoResponseTypes", "only a custom request is answered automatically");
                List<String> types = new ArrayList<>();
                List<Object> l = list(file, f + ".autoResponseTypes", m.get("autoResponseTypes"));
                for (int k = 0; k < l.size(); k++) {
                    String t = text(file, f + ".autoResponseTypes[" + k + "]", l.get(k), true);
                    if (!List.of(Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE).contains(t))
                        throw refuse(file, f + ".autoResponseTypes[" + k + "]", "expected read, accept or decline");
                    types.add(t);
                }
                ((CustomRequestMessage) message).autoRespondTo(types);
            }
            if (m.containsKey("acknowledgment")) message.acknowledge(acknowledgment(file, f + ".acknowledgment", m.get("acknowledgment"), message));
            s.messages.put(id, message);
        }
        List<Object> subscriptions = list(file, field + ".subscriptions", top.get("subscriptions"));
        for (int i = 0; i < subscriptions.size(); i++) {
            String f = field + ".subscriptions[" + i + "]";
            String channel = text(file, f, subscriptions.get(i), true);
            if (!s.channels.containsKey(channel)) throw refuse(file, f, "no channel " + channel);
            s.subscribed.add(channel);
        }
        return s;
    }

    /** A stored acknowledgment of {@code message}, rebuilt as it was; refuses one its kind does not take. */
    private static Acknowledgment acknowledgment(String file, String field, Object v, Message message) {
        Map<String, Object> a = object(file, field, v, "acknowledgmentId", "acknowledgmentType", "cargo", "created", "expiry", "outbox");
        Map<String, Object> json = new LinkedHashMap<>();
        String type = text(file, field + ".acknowledgmentType", a.get("acknowledgmentType"), false);
        if (!type.isEmpty()) json.put("acknowledgmentType", type);
        Map<String, Object> cargo = json(file, field + ".cargo", a.get("cargo"));
        if (cargo != null) json.put("cargo", cargo);
        Date expiry = date(file, field + ".expiry", a.get("expiry"));
        if (expiry != null) json.put("expiry", expiry.getTime());
        Object outbox = a.get("outbox");
        if (outbox != null && !(outbox instanceof Boolean)) throw refuse(file, field + ".outbox", "expected true or false");
        String id = text(file, field + ".acknowledgmentId", a.get("acknowledgmentId"), false);
        Date created = date(file, field + ".created", a.get("created"));
        // A seeded acknowledgment without a date answers its message as it was made.
        Acknowledgment.Stored stored = new Acknowledgment.Stored(id.isEmpty() ? "ack-" + message.getMessageId() : id,
                created == null ? message.getCreationDate() : created, Boolean.TRUE.equals(outbox));
        try {
            switch (message.getType()) {
                case "alert": return new AlertAcknowledgment(json, (AlertMessage) message, stored);
                case "chat": return new ChatAcknowledgment(json, (ChatMessage) message, stored);
                case "status": return new StatusAcknowledgment(json, (StatusMessage) message, stored);
                case "custom": return new CustomAcknowledgment(json, (CustomMessage) message, stored);
                case "customRequest": return new CustomRequestAcknowledgment(json, (CustomRequestMessage) message, stored);
                case "customResponse": return new CustomResponseAcknowledgment(json, (CustomResponseMessage) message, stored);
                case "friendRequest": return new FriendRequestAcknowledgment(json, (FriendRequestMessage) message, stored);
                default: return new CommunityActivityAcknowledgment(json, (CommunityActivityMessage) message, stored);
            }
        } catch (VantorException e) {
            throw refuse(file, field, e.getMessage());
        }
    }

    /** The state in the seed's form. */
    synchronized Map<String, Object> toJson() {
        List<Object> channels = new ArrayList<>();
        for (Channel c : state.channels.values()) channels.add(new LinkedHashMap<>(Map.of("channelId", c.getChannelId(), "name", c.getName())));
        List<Object> messages = new ArrayList<>();
        for (Message m : state.messages.values()) {
            Map<String, Object> o = new LinkedHashMap<>();
            o.put("messageId", m.getMessageId());
            o.put("kind", m.getType());
            o.put("source", addressJson((BaseAddress) m.getSource()));
            o.put("target", addressJson((BaseAddress) m.getTarget()));
            o.put("created", m.getCreationDate().getTime());
            if (m.getExpiryDate() != null) o.put("expiry", m.getExpiryDate().getTime());
            if (m.getText() != null && !m.getText().isEmpty()) o.put("text", m.getText());
            if (m instanceof CustomResponseMessage) {
                o.put("requestAcknowledgmentType", ((CustomResponseMessage) m).getRequestAcknowledgmentType());
            }
            Map<String, Object> content = contentOf(m);
            if (content != null) o.put(m instanceof CustomMessage || m instanceof CustomRequestMessage || m instanceof CustomResponseMessage ? "body" : "cargo", content);
            if (m instanceof CustomRequestMessage && !((CustomRequestMessage) m).autoResponseTypes().isEmpty())
                o.put("autoResponseTypes", new ArrayList<Object>(((CustomRequestMessage) m).autoResponseTypes()));
            if (m.isInOutbox()) o.put("outbox", true);
            Acknowledgment a = m.acknowledgment();
            if (a != null) {
                Map<String, Object> ack = new LinkedHashMap<>();
                ack.put("acknowledgmentId", a.getAcknowledgmentId());
                ack.put("acknowledgmentType", a.getAcknowledgmentType());
                if (a.getCargo() != null) ack.put("cargo", a.getCargo());
                ack.put("created", a.getCreationDate().getTime());
                if (a.getExpiryDate() != null) ack.put("expiry", a.getExpiryDate().getTime());
                if (a.isInOutbox()) ack.put("outbox", true);
                o.put("acknowledgment", ack);
            }
            messages.add(o);
        }
        Map<String, Object> out = new LinkedHashMap<>();
        out.put("channels", channels);
        out.put("messages", messages);
        out.put("subscriptions", new ArrayList<Object>(state.subscribed));
        return out;
    }

    private static Map<String, Object> contentOf(Message m) {
        if (m instanceof AlertMessage) return ((AlertMessage) m).getCargo();
        if (m instanceof ChatMessage) return ((ChatMessage) m).getCargo();
        if (m instanceof StatusMessage) return ((StatusMessage) m).getCargo();
        if (m instanceof FriendRequestMessage) return ((FriendRequestMessage) m).getCargo();
        if (m instanceof CustomMessage) return ((CustomMessage) m).getBody();
        if (m instanceof CustomRequestMessage) return ((CustomRequestMessage) m).getBody();
        if (m instanceof CustomResponseMessage) return ((CustomResponseMessage) m).getBody();
        return null;
    }

    private static Map<String, Object> addressJson(BaseAddress a) {
        Map<String, Object> o = new LinkedHashMap<>();
        o.put("type", AddressTypes.NAMES[a.getType()]);
        if (a.getType() != AddressTypes.INSTALL_INSTANCE) o.put("id", a.id());
        if (!a.getInstallId().isEmpty() || a.getType() == AddressTypes.INSTALL_INSTANCE) o.put("installId", a.getInstallId());
        return o;
    }
}
