package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.bridge.membership.CreateCommunityCallbackProxy.UnityProxy;

/** Creates a community managed by the current member, with the given members beside it. */
public final class CreateCommunityCommand extends MembershipCommand<CreateCommunityCommand, UnityProxy> {
    private final CommunityProfile profile;
    private final List<Object> members;

    public CreateCommunityCommand(CommunityProfile profile, List<Object> members) {
        super(UnityProxy.class);
        this.profile = profile;
        this.members = new ArrayList<>(members);
    }

    public CommunityProfile getCommunityProfile() { return profile; }
    public List<Object> getMembers() { return new ArrayList<>(members); }

    @Override
    void checkArguments() {
        if (profile == null || profile.getName().isEmpty())
            throw new EmptyProfileException("CreateCommunityCommand needs a profile with a name");
        typed(members, Member.class, "CreateCommunityCommand members");
    }

    @Override
    public void execute() {
        run(o -> {
            String community = json(
                    service().createCommunity(profile, typed(members, Member.class, "members")));
            return (p, t, i, c, e) -> p.onCreateCommunity(t, i, community, c, e);
        }, (p, t, i, c, e) -> p.onCreateCommunity(t, i, NONE, c, e));
    }
}
