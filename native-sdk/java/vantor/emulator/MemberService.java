package vantor.emulator;

import static vantor.emulator.SeedFields.list;
import static vantor.emulator.SeedFields.object;
import static vantor.emulator.SeedFields.refuse;
import static vantor.emulator.SeedFields.text;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Date;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

import vantor.android.App;
import vantor.android.Command;
import vantor.android.IllegalCommandStateException;
import vantor.android.VantorException;
import vantor.android.membership.Community;
import vantor.android.membership.CommunityAccessDeniedException;
import vantor.android.membership.CommunityLeaveDeniedException;
import vantor.android.membership.CommunityManageDeniedException;
import vantor.android.membership.CommunityNotFoundException;
import vantor.android.membership.CommunityProfile;
import vantor.android.membership.CurrentMemberNotFoundException;
import vantor.android.membership.Identity;
import vantor.android.membership.IdentityAlreadyTakenException;
import vantor.android.membership.IdentityNotFoundException;
import vantor.android.membership.Member;
import vantor.android.membership.MemberAlreadyExistsException;
import vantor.android.membership.MemberNotFoundException;
import vantor.android.membership.MemberProfile;
import vantor.android.service.MemberLookup;
import vantor.android.service.MembershipService;
import vantor.android.service.Services;
import vantor.bridgehelper.CallbackRegistry;
import vantor.bridgehelper.Codec;
import vantor.bridgehelper.Json;

/**
 * The emulated member and community service: members with profiles, linked identities, friends
 * and installed apps; the current member; communities with one manager. Commands act for the
 * current member where the SDK gives them no member (link, unlink, update profile, remove friends,
 * create, leave); only a community's manager may change or remove it.
 *
 * Its state comes from the configuration's "membership" section (native-sdk/README.md), is reset
 * whenever a configuration is loaded, and can be written to and read from a file of the same form
 * ({@link #exportState}, {@link #importState}). Results are delivered on the emulator's service
 * thread; a failure is the callback's exception argument.
 */
public final class MemberService implements MembershipService, MemberLookup {
    static final class MemberRecord {
        final String id;
        MemberProfile profile;
        final List<Identity> identities = new ArrayList<>();
        final Set<String> friends = new LinkedHashSet<>();
        final List<String> installedApps = new ArrayList<>();

        MemberRecord(String id, MemberProfile profile) {
            this.id = id;
            this.profile = profile;
        }
    }

    static final class CommunityRecord {
        final String id;
        final long createdMillis;
        CommunityProfile profile;
        String manager;
        final Set<String> members = new LinkedHashSet<>();

        CommunityRecord(String id, long createdMillis, CommunityProfile profile, String manager) {
            this.id = id;
            this.createdMillis = createdMillis;
            this.profile = profile;
            this.manager = manager;
        }
    }

    /** The whole state: what a seed gives and what an export writes. */
    static final class State {
        final Map<String, MemberRecord> members = new LinkedHashMap<>();
        final Map<String, CommunityRecord> communities = new LinkedHashMap<>();
        String current;
        long nextMember = 1, nextCommunity = 1;
    }

    private static final MemberService INSTANCE = new MemberService();

    private State state = new State();
    // One native object per member and community id, so every handle of it names the same object.
    private final Map<String, Member> memberHandles = new LinkedHashMap<>();
    private final Map<String, Community> communityHandles = new LinkedHashMap<>();

    private MemberService() {}

    public static MemberService get() {
        return INSTANCE;
    }

    /** Makes this the member service the native objects use. */
    void register() {
        Services.register(MembershipService.class, this);
        Services.register(MemberLookup.class, this);
    }

    synchronized void reset(State seeded) {
        state = seeded == null ? new State() : seeded;
    }

    /**
     * Writes the state to {@code path} in the seed's form, with the message service's state beside it
     * under "messaging" (that section's form): "" on success, else why not.
     */
    public static String exportState(String path) {
        Map<String, Object> out;
        synchronized (INSTANCE) {
            out = INSTANCE.toJson();
        }
        // Taken after the members' lock is let go: the message service takes its lock before this one.
        out.put("messaging", MessageService.get().toJson());
        try {
            Files.write(Paths.get(path), Json.write(out).getBytes(StandardCharsets.UTF_8));
            return "";
        } catch (IOException e) {
            return path + ": cannot write the file (" + e + ")";
        }
    }

    /**
     * Replaces the state of both services with the one in {@code path}: "" on success, else the file
     * and the field refused, and then neither service has changed. A file without "messaging" leaves
     * no messages (its members are the ones the messages named).
     */
    public static String importState(String path) {
        String text;
        try {
            text = new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return path + ": cannot read the file (" + e + ")";
        }
        try {
            Object root;
            try {
                root = Json.parse(text);
            } catch (Json.ParseException e) {
                throw new IllegalArgumentException(path + ": not valid JSON: " + e.getMessage());
            }
            Object messaging = null;
            if (root instanceof Map) {
                Map<String, Object> top = new LinkedHashMap<>(SeedFields.object(path, "(document)", root,
                        "members", "communities", "current", "messaging"));
                messaging = top.remove("messaging");
                root = top;
            }
            State members = parse(path, "(document)", root);
            MessageService.State messages = messaging == null ? null : MessageService.parse(path, "messaging", messaging);
            INSTANCE.reset(members);
            MessageService.get().reset(messages);
            return "";
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }

    // ------------------------------------------------------------------ handles and reads

    public synchronized Member member(String id) {
        return memberHandles.computeIfAbsent(id, Member::new);
    }

    public synchronized Community community(String id) {
        return communityHandles.computeIfAbsent(id, Community::new);
    }

    private MemberRecord memberRecord(String id) {
        MemberRecord r = id == null ? null : state.members.get(id);
        if (r == null) throw new MemberNotFoundException("no member with id " + id);
        return r;
    }

    private CommunityRecord communityRecord(String id) {
        CommunityRecord r = id == null ? null : state.communities.get(id);
        if (r == null) throw new CommunityNotFoundException("no community with id " + id);
        return r;
    }

    private MemberRecord currentRecord() {
        if (state.current == null) throw new CurrentMemberNotFoundException("no current member");
        return memberRecord(state.current);
    }

    /** A copy of the member's profile (null for an unknown member): changing it changes nothing until an update. */
    @Override
    public synchronized MemberProfile profileOf(String memberId) {
        MemberRecord r = state.members.get(memberId);
        return r == null ? null : r.profile.copy();
    }

    @Override
    public synchronized Member current() {
        return state.current == null ? null : member(state.current);
    }

    @Override
    public synchronized boolean isCurrent(String memberId) {
        return memberId.equals(state.current);
    }

    @Override
    public synchronized Date creationDate(String communityId) {
        CommunityRecord r = state.communities.get(communityId);
        return r == null ? null : new Date(r.createdMillis);
    }

    @Override
    public synchronized CommunityProfile communityProfileOf(String communityId) {
        CommunityRecord r = state.communities.get(communityId);
        return r == null ? null : r.profile.copy();
    }

    @Override
    public synchronized String managerOf(String communityId) {
        return communityRecord(communityId).manager;
    }

    // ------------------------------------------------------------------ commands

    /** The native callback proxy class whose UnityProxy interface {@code proxyType} is. */
    private static String proxyName(Class<?> proxyType) {
        return proxyType.getEnclosingClass().getName();
    }

    @Override
    public void requireCallback(Command<?> command, Class<?> proxyType) {
        if (command.getCallback() == 0 && CallbackRegistry.getRetainCount(proxyName(proxyType)) == 0)
            throw new IllegalCommandStateException(command.getClass().getSimpleName() + " has no callback");
    }

    @Override
    public <P> void execute(Command<?> command, Class<P> proxyType, Work<P> work, Call<P> failed) {
        String proxyName = proxyName(proxyType);
        Emulator.get().post(() -> {
            int inline = command.getCallback();
            int[] to = inline != 0 ? new int[] {1, inline}
                    : CallbackRegistry.getRetainCount(proxyName) > 0 ? new int[] {0, 0} : null;
            String context = Codec.valueJson(command.getCallbackContext());
            Call<P> call;
            Outcome outcome = new Outcome();
            try {
                command.validate();
                synchronized (INSTANCE) {
                    call = work.run(outcome);
                }
            } catch (VantorException e) {
                call = failed;
                outcome.fail(e);
            }
            P proxy = CallbackRegistry.proxy(proxyName, proxyType);
            if (proxy == null || to == null) return;
            VantorException failure = outcome.failure();
            call.make(proxy, to[0], to[1], context, failure == null ? Codec.valueRaw("null") : Codec.valueJson(failure));
        });
    }

    @Override
    public String json(Object value) {
        return Codec.valueJson(value);
    }

    // Members. Each runs under the service's lock, from execute().

    private String newMemberId() {
        String id;
        do id = "m" + state.nextMember++; while (state.members.containsKey(id));
        return id;
    }

    private MemberRecord ownerOf(Identity identity) {
        for (MemberRecord r : state.members.values())
            if (r.identities.contains(identity)) return r;
        return null;
    }

    @Override
    public Member create(Identity identity, MemberProfile profile) {
        MemberRecord owner = ownerOf(identity);
        if (owner != null) throw new MemberAlreadyExistsException("member " + owner.id + " already has the identity " + identity);
        MemberRecord r = new MemberRecord(newMemberId(), profile.copy());
        r.identities.add(identity);
        state.members.put(r.id, r);
        return member(r.id);
    }

    /** The member of the identity, or a new one for it with the profile, age and gender: [member, created]. */
    @Override
    public Object[] findOrCreate(Identity identity, MemberProfile profile, Integer age, Integer gender) {
        MemberRecord owner = ownerOf(identity);
        if (owner != null) return new Object[] {member(owner.id), false};
        MemberProfile p = profile.copy();
        if (age != null) p.setAge(age);
        if (gender != null) p.setGender(gender);
        VantorException problem = p.problem();
        if (problem != null) throw problem;
        return new Object[] {create(identity, p), true};
    }

    @Override
    public List<Member> find(List<String> memberIds, List<Identity> identities, Outcome outcome) {
        List<Member> found = new ArrayList<>();
        List<String> missing = new ArrayList<>();
        for (String id : memberIds) {
            if (state.members.containsKey(id)) found.add(member(id));
            else missing.add(id);
        }
        for (Identity i : identities) {
            MemberRecord owner = ownerOf(i);
            if (owner == null) missing.add(i.toString());
            else if (!found.contains(member(owner.id))) found.add(member(owner.id));
        }
        if (!missing.isEmpty()) outcome.fail(new MemberNotFoundException("no member for " + String.join(", ", missing)));
        return found;
    }

    @Override
    public Member setCurrent(Member m) {
        state.current = memberRecord(m.getMemberId()).id;
        return m;
    }

    @Override
    public void unsetCurrent() {
        state.current = null;
    }

    @Override
    public void link(Identity identity) {
        MemberRecord me = currentRecord();
        MemberRecord owner = ownerOf(identity);
        if (owner == me) return;
        if (owner != null) throw new IdentityAlreadyTakenException("the identity " + identity + " belongs to member " + owner.id);
        me.identities.add(identity);
    }

    @Override
    public void unlink(Identity identity) {
        MemberRecord me = currentRecord();
        if (!me.identities.contains(identity))
            throw new IdentityNotFoundException("member " + me.id + " has no identity " + identity);
        if (me.identities.size() == 1)
            throw new IllegalCommandStateException("the identity " + identity + " is the last of member " + me.id);
        me.identities.remove(identity);
    }

    @Override
    public void updateProfile(MemberProfile profile) {
        currentRecord().profile = profile.copy();
    }

    @Override
    public List<Member> friends(Member m) {
        List<Member> out = new ArrayList<>();
        for (String id : memberRecord(m.getMemberId()).friends)
            if (state.members.containsKey(id)) out.add(member(id));
        return out;
    }

    /** Ends the current member's friendship with each of {@code ids}, both ways. */
    @Override
    public void removeFriends(List<String> ids, Outcome outcome) {
        MemberRecord me = currentRecord();
        List<String> missing = new ArrayList<>();
        for (String id : ids) {
            if (!me.friends.remove(id)) missing.add(id);
            MemberRecord other = state.members.get(id);
            if (other != null) other.friends.remove(me.id);
        }
        if (!missing.isEmpty())
            outcome.fail(new MemberNotFoundException("member " + me.id + " has no friend " + String.join(", ", missing)));
    }

    @Override
    public List<App> installedApps(Member m) {
        List<App> out = new ArrayList<>();
        for (String appId : memberRecord(m.getMemberId()).installedApps) out.add(Emulator.get().app(appId));
        return out;
    }

    // Communities.

    private CommunityRecord managed(Community c) {
        CommunityRecord r = communityRecord(c.getCommunityId());
        MemberRecord me = currentRecord();
        if (!me.id.equals(r.manager))
            throw new CommunityManageDeniedException("member " + me.id + " does not manage community " + r.id);
        return r;
    }

    private List<String> knownMembers(List<Member> members) {
        List<String> ids = new ArrayList<>();
        for (Member m : members) ids.add(memberRecord(m.getMemberId()).id);
        return ids;
    }

    @Override
    public Community createCommunity(CommunityProfile profile, List<Member> members) {
        MemberRecord me = currentRecord();
        List<String> ids = knownMembers(members);
        String id;
        do id = "c" + state.nextCommunity++; while (state.communities.containsKey(id));
        CommunityRecord r = new CommunityRecord(id, System.currentTimeMillis(), profile.copy(), me.id);
        r.members.add(me.id);
        r.members.addAll(ids);
        state.communities.put(id, r);
        return community(id);
    }

    /** The communities with {@code ids}, every community for none. */
    @Override
    public List<Community> findCommunities(List<String> ids, Outcome outcome) {
        List<Community> out = new ArrayList<>();
        List<String> missing = new ArrayList<>();
        if (ids.isEmpty()) for (String id : state.communities.keySet()) out.add(community(id));
        for (String id : ids) {
            if (state.communities.containsKey(id)) out.add(community(id));
            else missing.add(id);
        }
        if (!missing.isEmpty()) outcome.fail(new CommunityNotFoundException("no community with id " + String.join(", ", missing)));
        return out;
    }

    @Override
    public List<Community> communitiesOf(Member m) {
        String id = memberRecord(m.getMemberId()).id;
        List<Community> out = new ArrayList<>();
        for (CommunityRecord r : state.communities.values())
            if (r.members.contains(id)) out.add(community(r.id));
        return out;
    }

    @Override
    public List<Member> membersOf(Community c) {
        List<Member> out = new ArrayList<>();
        for (String id : communityRecord(c.getCommunityId()).members) out.add(member(id));
        return out;
    }

    @Override
    public void addMembers(Community c, List<Member> members) {
        CommunityRecord r = managed(c);
        r.members.addAll(knownMembers(members));
    }

    @Override
    public void removeMembers(Community c, List<Member> members) {
        CommunityRecord r = managed(c);
        List<String> ids = knownMembers(members);
        if (ids.contains(r.manager))
            throw new CommunityManageDeniedException("the manager " + r.manager + " cannot be removed from community " + r.id);
        for (String id : ids)
            if (!r.members.contains(id)) throw new MemberNotFoundException("member " + id + " is not in community " + r.id);
        r.members.removeAll(ids);
    }

    @Override
    public Community changeManager(Community c, Member m) {
        CommunityRecord r = managed(c);
        String id = memberRecord(m.getMemberId()).id;
        if (!r.members.contains(id))
            throw new CommunityAccessDeniedException("member " + id + " is not in community " + r.id);
        r.manager = id;
        return c;
    }

    @Override
    public Community updateCommunityProfile(Community c, CommunityProfile profile) {
        managed(c).profile = profile.copy();
        return c;
    }

    @Override
    public void leave(Community c) {
        CommunityRecord r = communityRecord(c.getCommunityId());
        MemberRecord me = currentRecord();
        if (!r.members.contains(me.id))
            throw new CommunityAccessDeniedException("member " + me.id + " is not in community " + r.id);
        if (me.id.equals(r.manager))
            throw new CommunityLeaveDeniedException("the manager " + me.id + " cannot leave community " + r.id
                    + ": hand the management over first");
        r.members.remove(me.id);
    }

    @Override
    public void removeCommunity(Community c) {
        state.communities.remove(managed(c).id);
    }

    // ------------------------------------------------------------------ seed and export

    private Map<String, Object> toJson() {
        List<Object> members = new ArrayList<>();
        for (MemberRecord r : state.members.values()) {
            Map<String, Object> m = new LinkedHashMap<>();
            m.put("memberId", r.id);
            m.put("profile", r.profile.toJsonUnchecked());
            List<Object> ids = new ArrayList<>();
            for (Identity i : r.identities) ids.add(i.toJson());
            m.put("identities", ids);
            m.put("friends", new ArrayList<Object>(r.friends));
            m.put("installedApps", new ArrayList<Object>(r.installedApps));
            members.add(m);
        }
        List<Object> communities = new ArrayList<>();
        for (CommunityRecord r : state.communities.values()) {
            Map<String, Object> m = new LinkedHashMap<>();
            m.put("communityId", r.id);
            m.put("created", r.createdMillis);
            Map<String, Object> p = new LinkedHashMap<>();
            p.put("name", r.profile.getName());
            p.put("summary", r.profile.getSummary());
            p.put("pictUrl", r.profile.getPictUrl());
            m.put("profile", p);
            m.put("manager", r.manager);
            m.put("members", new ArrayList<Object>(r.members));
            communities.add(m);
        }
        Map<String, Object> out = new LinkedHashMap<>();
        out.put("members", members);
        out.put("communities", communities);
        if (state.current != null) out.put("current", state.current);
        return out;
    }

    private static List<String> texts(String file, String field, Object v) {
        List<String> out = new ArrayList<>();
        List<Object> l = list(file, field, v);
        for (int i = 0; i < l.size(); i++) out.add(text(file, field + "[" + i + "]", l.get(i), true));
        return out;
    }

    private static int indexOf(String[] names, Object v) {
        for (int i = 0; i < names.length; i++)
            if (names[i].equals(v)) return i;
        return -1;
    }

    /** The state a "membership" section (or an exported file) describes; refuses it naming the field. */
    static State parse(String file, String field, Object value) {
        Map<String, Object> top = object(file, field, value, "members", "communities", "current");
        State s = new State();
        List<Object> members = list(file, field + ".members", top.get("members"));
        for (int i = 0; i < members.size(); i++) {
            String f = field + ".members[" + i + "]";
            Map<String, Object> m = object(file, f, members.get(i), "memberId", "profile", "identities", "friends", "installedApps");
            String id = text(file, f + ".memberId", m.get("memberId"), true);
            if (s.members.containsKey(id)) throw refuse(file, f + ".memberId", "a second member " + id);
            Map<String, Object> p = object(file, f + ".profile", m.getOrDefault("profile", Map.of()),
                    "name", "status", "gender", "age", "pictUrl");
            MemberProfile profile = new MemberProfile(text(file, f + ".profile.name", p.get("name"), true));
            profile.setStatus(p.containsKey("status") ? text(file, f + ".profile.status", p.get("status"), false) : "");
            if (p.containsKey("gender")) {
                int g = indexOf(MemberProfile.GENDERS, p.get("gender"));
                if (g < 0) throw refuse(file, f + ".profile.gender", "expected " + String.join(", ", MemberProfile.GENDERS));
                profile.setGender(g);
            }
            if (p.containsKey("age")) {
                Object a = p.get("age");
                if (!(a instanceof Long) || (Long) a < 0 || (Long) a > 200) throw refuse(file, f + ".profile.age", "expected a whole number from 0 to 200");
                profile.setAge((int) (long) (Long) a);
            }
            if (p.containsKey("pictUrl")) profile.setPictUrl(text(file, f + ".profile.pictUrl", p.get("pictUrl"), false));
            MemberRecord r = new MemberRecord(id, profile);
            List<Object> ids = list(file, f + ".identities", m.get("identities"));
            for (int k = 0; k < ids.size(); k++) {
                String g = f + ".identities[" + k + "]";
                Map<String, Object> idm = object(file, g, ids.get(k), "provider", "identityId");
                Identity identity;
                try {
                    identity = new Identity(idm);
                } catch (VantorException e) {
                    throw refuse(file, g, e.getMessage());
                }
                for (MemberRecord other : s.members.values())
                    if (other.identities.contains(identity)) throw refuse(file, g, "the identity " + identity + " belongs to member " + other.id);
                r.identities.add(identity);
            }
            r.friends.addAll(texts(file, f + ".friends", m.get("friends")));
            r.installedApps.addAll(texts(file, f + ".installedApps", m.get("installedApps")));
            s.members.put(id, r);
        }
        // Friendship goes both ways; a friend must be a member.
        for (MemberRecord r : s.members.values())
            for (String friend : r.friends) {
                MemberRecord other = s.members.get(friend);
                if (other == null || friend.equals(r.id))
                    throw refuse(file, field + ".members(" + r.id + ").friends", "no other member " + friend);
                other.friends.add(r.id);
            }
        List<Object> communities = list(file, field + ".communities", top.get("communities"));
        for (int i = 0; i < communities.size(); i++) {
            String f = field + ".communities[" + i + "]";
            Map<String, Object> m = object(file, f, communities.get(i), "communityId", "created", "profile", "manager", "members");
            String id = text(file, f + ".communityId", m.get("communityId"), true);
            if (s.communities.containsKey(id)) throw refuse(file, f + ".communityId", "a second community " + id);
            Object created = m.getOrDefault("created", 0L);
            if (!(created instanceof Long)) throw refuse(file, f + ".created", "expected milliseconds since 1970 as a whole number");
            Map<String, Object> p = object(file, f + ".profile", m.getOrDefault("profile", Map.of()), "name", "summary", "pictUrl");
            CommunityProfile profile = new CommunityProfile(text(file, f + ".profile.name", p.get("name"), true));
            profile.setSummary(text(file, f + ".profile.summary", p.get("summary"), false));
            profile.setPictUrl(text(file, f + ".profile.pictUrl", p.get("pictUrl"), false));
            String manager = text(file, f + ".manager", m.get("manager"), true);
            CommunityRecord r = new CommunityRecord(id, (Long) created, profile, manager);
            r.members.add(manager);
            r.members.addAll(texts(file, f + ".members", m.get("members")));
            for (String member : r.members)
                if (!s.members.containsKey(member)) throw refuse(file, f, "no member " + member);
            s.communities.put(id, r);
        }
        if (top.containsKey("current")) {
            s.current = text(file, field + ".current", top.get("current"), true);
            if (!s.members.containsKey(s.current)) throw refuse(file, field + ".current", "no member " + s.current);
        }
        return s;
    }

}
