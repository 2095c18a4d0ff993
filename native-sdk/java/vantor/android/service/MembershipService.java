package vantor.android.service;

import java.util.List;

import vantor.android.App;
import vantor.android.Command;
import vantor.android.VantorException;
import vantor.android.membership.Community;
import vantor.android.membership.CommunityProfile;
import vantor.android.membership.Identity;
import vantor.android.membership.Member;
import vantor.android.membership.MemberProfile;

/**
 * The member and community service as its commands use it. The commands' work runs inside
 * {@link #execute}, under the service's lock; a failure is a VantorException.
 */
public interface MembershipService {
    static MembershipService get() {
        return Services.get(MembershipService.class);
    }

    /** What a command's work answers: the proxy call with the delivery target, context and failure. */
    interface Call<P> {
        void make(P proxy, int callbackType, int callbackId, String context, String exception);
    }

    /** A command's work on the state; it may report a failure beside its results (found some, not all). */
    interface Work<P> {
        Call<P> run(Outcome outcome);
    }

    /** A failure reported beside a command's results. */
    final class Outcome {
        private VantorException failure;

        public void fail(VantorException e) {
            failure = e;
        }

        public VantorException failure() {
            return failure;
        }
    }

    /**
     * Runs a command on the service thread: validates it, does its work under the service's lock and
     * makes its callback (inline by its id, else to the global callbacks of the interface whose
     * UnityProxy is {@code proxyType}); a failure is handed to {@code failed}, the callback with
     * empty results.
     */
    <P> void execute(Command<?> command, Class<P> proxyType, Work<P> work, Call<P> failed);

    /** Throws IllegalCommandStateException unless the command's result has somewhere to go: its inline callback or a global one. */
    void requireCallback(Command<?> command, Class<?> proxyType);

    /** A value (a member, a community, a list of them, an app) as a callback carries it. */
    String json(Object value);

    Member current();

    Member create(Identity identity, MemberProfile profile);

    /** The identity's member and whether it was created (with the profile, age and gender). */
    Object[] findOrCreate(Identity identity, MemberProfile profile, Integer age, Integer gender);

    List<Member> find(List<String> memberIds, List<Identity> identities, Outcome outcome);

    Member setCurrent(Member m);

    void unsetCurrent();

    void link(Identity identity);

    void unlink(Identity identity);

    void updateProfile(MemberProfile profile);

    List<Member> friends(Member m);

    void removeFriends(List<String> ids, Outcome outcome);

    List<App> installedApps(Member m);

    Community createCommunity(CommunityProfile profile, List<Member> members);

    List<Community> findCommunities(List<String> ids, Outcome outcome);

    List<Community> communitiesOf(Member m);

    List<Member> membersOf(Community c);

    void addMembers(Community c, List<Member> members);

    void removeMembers(Community c, List<Member> members);

    Community changeManager(Community c, Member m);

    Community updateCommunityProfile(Community c, CommunityProfile profile);

    void leave(Community c);

    void removeCommunity(Community c);
}
